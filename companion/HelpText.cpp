#include "companion/HelpText.h"

#include <QStringList>
#include <algorithm>

#include "companion/CommandTable.h"
#include "companion/ExitCodes.h"

namespace {

// No line of the help is longer, so that it reads whole in a terminal of 80 columns.
constexpr qsizetype kWidth = 80;
// Where the note of a usage line and the help of a command's option start.
constexpr qsizetype kNoteColumn = 26;
constexpr qsizetype kOptionColumn = 23;
// Where a command's summary starts, after its name.
constexpr qsizetype kSummaryColumn = 9;

QStringList Words(const char* text) {
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

// `lead`, then `pieces` one space apart from `column` on (two spaces after a lead that reaches
// it), on lines no longer than kWidth; a piece that does not fit starts a line of its own at
// `column`. Each line ends in a line end.
QString Laid(const QString& lead, const QStringList& pieces, qsizetype column) {
    QString text = lead;
    qsizetype lineStart = 0;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        const QString& piece = pieces[k];
        if (k > 0 && text.size() - lineStart + 1 + piece.size() > kWidth) {
            text += u'\n';
            lineStart = text.size();
            text += QString(column, u' ');
        } else if (k == 0 && !lead.isEmpty()) {
            text +=
                lead.size() < column ? QString(column - lead.size(), u' ') : QStringLiteral("  ");
        } else if (k > 0) {
            text += u' ';
        }
        text += piece;
    }
    return text + u'\n';
}

bool Takes(const OptionRow& option, const CommandRow& command) {
    return (option.commands & command.bit) != 0 && (option.commands & kStandsAlone) == 0;
}

QString ValueOf(const OptionRow& option) {
    return option.value != nullptr ? QStringLiteral(" ") + QString::fromLatin1(option.value)
                                   : QString();
}

// "-o, --output FILE" or "--format vcard|csv".
QString ListedName(const OptionRow& option) {
    const QString letter = option.letter != nullptr
                               ? QStringLiteral("-%1, ").arg(QString::fromLatin1(option.letter))
                               : QString();
    return letter + QStringLiteral("--") + QString::fromLatin1(option.name) + ValueOf(option);
}

QString UsageLines() {
    QString text = QStringLiteral("Usage:\n") +
                   Laid(QStringLiteral("  quillo"),
                        {QStringLiteral("start the address book's window")}, kNoteColumn);
    for (const CommandRow& command : CommandRows()) {
        const QString lead = QStringLiteral("  quillo ") + QString::fromLatin1(command.name);
        const QString operand = QString::fromLatin1(command.operand);
        if (command.sameAs != nullptr) {
            text +=
                Laid(lead + u' ' + operand,
                     Words("the same as: quillo ") + Words(command.sameAs) + QStringList{operand},
                     kNoteColumn);
            continue;
        }
        QStringList pieces;
        for (const OptionRow& option : OptionRows()) {
            if (Takes(option, command)) {
                pieces.append(QStringLiteral("[%1%2]").arg(ShortestName(option), ValueOf(option)));
            }
        }
        if (!operand.isEmpty()) {
            pieces.append(operand);
        }
        text += Laid(lead, pieces, lead.size() + 1);
    }
    QStringList alone;
    for (const OptionRow& option : OptionRows()) {
        if ((option.commands & kStandsAlone) != 0) {
            alone.append(QStringLiteral("--") + QString::fromLatin1(option.name));
        }
    }
    return text + QStringLiteral("  quillo ") + alone.join(QStringLiteral(" | ")) + u'\n';
}

// Each command's summary and, for a command of its own, its options.
QString CommandParagraphs() {
    QString text;
    for (const CommandRow& command : CommandRows()) {
        text +=
            u'\n' + Laid(QString::fromLatin1(command.name), Words(command.summary), kSummaryColumn);
        if (command.sameAs != nullptr) {
            continue;
        }
        for (const OptionRow& option : OptionRows()) {
            if (Takes(option, command)) {
                text += Laid(QStringLiteral("  ") + ListedName(option), Words(option.help),
                             kOptionColumn);
            }
        }
    }
    return text;
}

QString StandingAloneLines() {
    qsizetype column = 0;
    for (const OptionRow& option : OptionRows()) {
        if ((option.commands & kStandsAlone) != 0) {
            column = std::max(column, ListedName(option).size() + 2);
        }
    }
    QString text;
    for (const OptionRow& option : OptionRows()) {
        if ((option.commands & kStandsAlone) != 0) {
            text += Laid(ListedName(option), Words(option.help), column);
        }
    }
    return text;
}

QString ExitCodeLines() {
    QString text = QStringLiteral("Exit codes:\n");
    for (const ExitCodeRow& row : kExitCodes) {
        text += Laid(QStringLiteral("  %1").arg(row.code), Words(row.meaning), 5);
    }
    return text;
}

}  // namespace

QString HelpText() {
    return UsageLines() + u'\n' +
           Laid(QString(),
                Words("Commands work in the data folder of the window ($QUILLO_HOME, else "
                      "$XDG_DATA_HOME/quillo, else ~/.local/share/quillo) and need no display."),
                0) +
           CommandParagraphs() + u'\n' + StandingAloneLines() + u'\n' +
           Laid(QString(),
                Words("Messages go to standard error, one line per problem (\"FILE:LINE: persoana "
                      "N: ...\") and one summary line."),
                0) +
           u'\n' + ExitCodeLines();
}
