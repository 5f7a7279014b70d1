#include "companion/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <span>
#include <vector>

#include "companion/CommandTable.h"
#include "companion/HelpText.h"

namespace {

// The hint is joined on with +, not through arg(), so a percent sign in a word the user typed
// stays as it is. Unlike the help and version texts, this one has no line end.
CommandLine Usage(const QString& message) {
    CommandLine line;
    line.kind = CommandLine::Kind::Usage;
    line.text = message + QStringLiteral("; vezi: quillo --help");
    return line;
}

// The line an option that stands alone gives: the help or the version.
CommandLine StandingAlone(const OptionRow& option) {
    CommandLine line;
    option.apply(option, QString(), line);
    if (line.kind == CommandLine::Kind::Help) {
        line.text = HelpText();
    }
    return line;
}

// The options of one command, in the table's order.
using CommandOptions = std::vector<const OptionRow*>;

CommandOptions OptionsOf(const CommandRow& command) {
    CommandOptions options;
    for (const OptionRow& option : OptionRows()) {
        if ((option.commands & command.bit) != 0) {
            options.push_back(&option);
        }
    }
    return options;
}

// What the words of a command said: for each of its options whether it was given and its value
// (the last one given, else its default), and the other words in their order.
struct OptionWords {
    std::vector<bool> set;
    std::vector<QString> value;
    QStringList positional;

    explicit OptionWords(const CommandOptions& options) : set(options.size()) {
        value.reserve(options.size());
        for (const OptionRow* option : options) {
            value.push_back(QString::fromLatin1(option->defaultValue));
        }
    }
};

// The parser gives no error texts of its own here, so that every message is in one language.
bool ParseWithQt(const CommandOptions& rows, const QString& command, const QStringList& words,
                 OptionWords& found, QString& error) {
    QCommandLineParser parser;
    std::vector<QCommandLineOption> options;
    options.reserve(rows.size());
    for (const OptionRow* row : rows) {
        QStringList names{QString::fromLatin1(row->name)};
        if (row->letter != nullptr) {
            names.prepend(QString::fromLatin1(row->letter));
        }
        options.push_back(row->value != nullptr
                              ? QCommandLineOption(names, QString(), QStringLiteral("value"),
                                                   QString::fromLatin1(row->defaultValue))
                              : QCommandLineOption(names));
        parser.addOption(options.back());
    }
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    if (!parser.parse(QStringList{command} + words)) {
        const QStringList unknown = parser.unknownOptionNames();
        error =
            !unknown.isEmpty()
                ? QStringLiteral("optiune necunoscuta pentru %1: %2").arg(command, unknown.first())
                : QStringLiteral("%1: %2").arg(command, parser.errorText());
        return false;
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        found.set[k] = parser.isSet(options[k]);
        found.value[k] = parser.value(options[k]);
    }
    found.positional = parser.positionalArguments();
    return true;
}

// The option of `rows` that `name` names (its long name or its letter), or -1.
int RowNamed(const CommandOptions& rows, QStringView name) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const OptionRow& row = *rows[k];
        if (name == QLatin1StringView(row.name) ||
            (row.letter != nullptr && name == QLatin1StringView(row.letter))) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// The words of a usual command line read without building a parser: each one an option of the
// table by its whole name (--name, or -x for a one-letter one), the value of the option before
// it, or a file. A value or a file is not empty and does not start with '-'. For such words
// QCommandLineParser finds just this; for any other (--name=value, -ab, --, -, an unknown
// option, a missing value) this answers false and the parser reads them, errors included.
bool ParsePlainWords(const CommandOptions& rows, const QStringList& words, OptionWords& found) {
    const auto isPlainWord = [](const QString& word) {
        return !word.isEmpty() && !word.startsWith(u'-');
    };
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (isPlainWord(word)) {
            found.positional.append(word);
            continue;
        }
        const QStringView view(word);
        const bool isLong = view.startsWith(u"--") && view.size() > 3;
        const bool isShort = !view.startsWith(u"--") && view.size() == 2;
        if (!isLong && !isShort) {
            return false;
        }
        const int row = RowNamed(rows, view.sliced(isLong ? 2 : 1));
        if (row < 0) {
            return false;
        }
        found.set[row] = true;
        if (rows[row]->value != nullptr) {
            if (i + 1 >= words.size() || !isPlainWord(words[i + 1])) {
                return false;
            }
            found.value[row] = words[++i];
        }
    }
    return true;
}

// The words read the short way when they allow it, else by QCommandLineParser.
bool ParseWords(const CommandOptions& rows, const QString& command, const QStringList& words,
                bool shortWay, OptionWords& found, QString& error) {
    if (shortWay) {
        OptionWords plain(rows);
        if (ParsePlainWords(rows, words, plain)) {
            found = std::move(plain);
            return true;
        }
    }
    return ParseWithQt(rows, command, words, found, error);
}

// A command's words: its options as the table reads them, then the other words as the command
// takes them, then each option applied in the table's order; the first refusal is the answer.
CommandLine ParseCommand(const CommandRow& command, const QStringList& words, bool shortWay) {
    const CommandOptions options = OptionsOf(command);
    OptionWords found(options);
    QString error;
    if (!ParseWords(options, QString::fromLatin1(command.name), words, shortWay, found, error)) {
        return Usage(error);
    }
    for (std::size_t k = 0; k < options.size(); ++k) {
        if (found.set[k] && (options[k]->commands & kStandsAlone) != 0) {
            return StandingAlone(*options[k]);
        }
    }
    CommandLine line;
    line.kind = command.kind;
    error = command.takeWords(command, found.positional, line);
    for (std::size_t k = 0; k < options.size() && error.isEmpty(); ++k) {
        if (found.set[k] || options[k]->defaultValue != nullptr) {
            error = options[k]->apply(*options[k], found.value[k], line);
        }
    }
    return error.isEmpty() ? line : Usage(error);
}

// "export, import sau check".
QString CommandNames() {
    QStringList names;
    for (const CommandRow& command : CommandRows()) {
        names.append(QString::fromLatin1(command.name));
    }
    const QString last = names.takeLast();
    return names.isEmpty()
               ? last
               : QStringLiteral("%1 sau %2").arg(names.join(QStringLiteral(", ")), last);
}

// The option standing alone that `word` names (--name or -x), or nullptr.
const OptionRow* StandingAloneNamed(QStringView word) {
    for (const OptionRow& option : OptionRows()) {
        if ((option.commands & kStandsAlone) == 0) {
            continue;
        }
        if ((word.startsWith(u"--") && word.sliced(2) == QLatin1StringView(option.name)) ||
            (option.letter != nullptr && word.size() == 2 && word.startsWith(u'-') &&
             word.sliced(1) == QLatin1StringView(option.letter))) {
            return &option;
        }
    }
    return nullptr;
}

CommandLine ReadCommandLine(const QStringList& arguments, bool shortWay) {
    if (arguments.size() < 2) {
        return Usage(QStringLiteral("lipseste comanda (%1)").arg(CommandNames()));
    }
    // "quillo help" asks for the help as "quillo --help" does.
    const QString word =
        arguments[1] == QStringLiteral("help") ? QStringLiteral("--help") : arguments[1];
    if (const OptionRow* alone = StandingAloneNamed(word)) {
        return StandingAlone(*alone);
    }
    for (const CommandRow& command : CommandRows()) {
        if (word == QLatin1StringView(command.name)) {
            return ParseCommand(command, arguments.mid(2), shortWay);
        }
    }
    return Usage(QStringLiteral("comanda necunoscuta: %1").arg(word));
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    return ReadCommandLine(arguments, true);
}

// Leaves out the short way, so every word of a command goes through QCommandLineParser; choosing
// the command and checking the values are the same as in ParseCommandLine.
CommandLine ParseCommandLineWithQt(const QStringList& arguments) {
    return ReadCommandLine(arguments, false);
}
