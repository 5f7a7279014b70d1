#include "VCardReader.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>
#include <optional>
#include <string>

namespace {

// One physical line, its line end taken off, with its number counted from 1.
struct PhysicalLine {
    QByteArrayView bytes;
    int number = 0;
};

// Lines end at an LF; the CRs right before it belong to the line end.
std::vector<PhysicalLine> SplitLines(QByteArrayView bytes) {
    std::vector<PhysicalLine> lines;
    int number = 0;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        QByteArrayView line = end < 0 ? bytes : bytes.first(end);
        while (line.endsWith('\r')) {
            line.chop(1);
        }
        lines.push_back({line, ++number});
        bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
    }
    return lines;
}

bool IsBlank(QByteArrayView line) {
    return line.trimmed().isEmpty();
}

bool StartsFolded(QByteArrayView line) {
    return !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
}

// A property: [group.]NAME[;param...]:value. The name and the parameters' names are kept in
// upper case; parameter values as written, their quotes removed.
struct Property {
    QByteArray name;
    QList<std::pair<QByteArray, QByteArray>> params;  // a bare 2.1 parameter has an empty name
    QByteArray value;
    int line = 0;

    // The values of every parameter of this name, split at commas.
    QList<QByteArray> ParamValues(QByteArrayView paramName) const {
        QList<QByteArray> values;
        for (const auto& [key, value] : params) {
            if (key == paramName) {
                for (const QByteArray& part : value.split(',')) {
                    values.append(part.trimmed());
                }
            }
        }
        return values;
    }

    QByteArray Encoding() const {
        for (const auto& [key, value] : params) {
            if (key == "ENCODING") {
                return value.toUpper();
            }
            const QByteArray bare = value.toUpper();
            if (key.isEmpty() && (bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "B")) {
                return bare;
            }
        }
        return {};
    }

    bool IsBinary() const {
        const QByteArray encoding = Encoding();
        return encoding == "BASE64" || encoding == "B";
    }
    bool IsQuotedPrintable() const { return Encoding() == "QUOTED-PRINTABLE"; }

    // The TYPE values, lower case, 2.1's bare ones (TEL;CELL;PREF) included.
    QList<QByteArray> Types() const {
        QList<QByteArray> types;
        for (const auto& [key, value] : params) {
            if (key == "TYPE" || key.isEmpty()) {
                for (const QByteArray& part : value.split(',')) {
                    types.append(part.trimmed().toLower());
                }
            }
        }
        return types;
    }

    // How strongly the card prefers this phone or mail: 1 is the first choice, 0 none at all.
    // PREF=n (4.0) gives n; TYPE=pref and 2.1's bare PREF give 1.
    int PreferenceRank() const {
        int rank = 0;
        for (const QByteArray& value : ParamValues("PREF")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            const int r = ok && n > 0 ? n : 1;
            rank = rank == 0 ? r : std::min(rank, r);
        }
        if (Types().contains("pref")) {
            rank = 1;
        }
        return rank;
    }
};

// Splits at `separator` where it stands outside double quotes.
QList<QByteArrayView> SplitOutsideQuotes(QByteArrayView text, char separator) {
    QList<QByteArrayView> parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == separator && !quoted) {
            parts.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    parts.append(text.sliced(start));
    return parts;
}

std::optional<Property> ParseProperty(QByteArrayView line, int number) {
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0) {
        return std::nullopt;
    }
    Property property;
    property.line = number;
    property.value = line.sliced(colon + 1).toByteArray();
    const QList<QByteArrayView> head = SplitOutsideQuotes(line.first(colon), ';');
    QByteArrayView name = head[0].trimmed();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) {
        name = name.sliced(dot + 1);  // a grouped name: item1.TEL
    }
    property.name = name.toByteArray().toUpper();
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QByteArrayView param = head[i].trimmed();
        const qsizetype equals = param.indexOf('=');
        QByteArray key = equals < 0 ? QByteArray() : param.first(equals).trimmed().toByteArray();
        QByteArray value = (equals < 0 ? param : param.sliced(equals + 1)).trimmed().toByteArray();
        value.replace('"', QByteArray());
        property.params.append({key.toUpper(), value});
    }
    return property;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Quoted-printable: =XX is a byte; a = that starts no such pair is kept as it stands.
QByteArray DecodeQuotedPrintable(QByteArrayView value) {
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size()) {
            const int high = HexDigit(value[i + 1]);
            const int low = HexDigit(value[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes.append(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        bytes.append(value[i]);
    }
    return bytes;
}

// The text escapes: \\ \, \; \: and \n or \N for a line break. Any other backslash stays.
QString Unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'\\' || next == u',' || next == u';' || next == u':') {
                out.append(next);
                ++i;
                continue;
            }
            if (next == u'n' || next == u'N') {
                out.append(u'\n');
                ++i;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

// Splits a compound value (N) at the semicolons that are not escaped.
QList<QStringView> SplitComponents(QStringView text) {
    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;
        } else if (text[i] == u';') {
            parts.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    parts.append(text.sliced(start));
    return parts;
}

// The properties of one card that give the person, as found.
struct Card {
    int beginLine = 0;
    std::optional<Property> n;
    std::optional<Property> fn;
    std::vector<Property> phones;
    std::vector<Property> mails;
};

class CardDecoder {
  public:
    explicit CardDecoder(ImportedPerson& person) : m_person(person) {}

    // The property's value as text, before the text escapes are undone; nothing for a binary
    // value. A value that cannot be decoded is noted as the person's problem.
    std::optional<QString> Text(const Property& property) {
        if (property.IsBinary()) {
            return std::nullopt;
        }
        const QByteArray bytes =
            property.IsQuotedPrintable() ? DecodeQuotedPrintable(property.value) : property.value;
        const QList<QByteArray> charsets = property.ParamValues("CHARSET");
        const QByteArray charset = charsets.isEmpty() ? QByteArray("UTF-8") : charsets.first();
        QStringDecoder decoder(charset.constData());
        if (!decoder.isValid()) {
            Note(property, QStringLiteral("setul de caractere necunoscut CHARSET=%1")
                               .arg(QString::fromLatin1(charset)));
            return std::nullopt;
        }
        QString text = decoder.decode(bytes);
        if (decoder.hasError()) {
            Note(
                property,
                QStringLiteral("octeti care nu sunt text in %1").arg(QString::fromLatin1(charset)));
            return std::nullopt;
        }
        return text;
    }

  private:
    void Note(const Property& property, const QString& what) {
        m_person.problems.push_back({property.line, QStringLiteral("%1: %2").arg(
                                                        QString::fromLatin1(property.name), what)});
    }

    ImportedPerson& m_person;
};

// A phone: a tel: URI loses its scheme and its parameters; any other value is text.
QString PhoneText(const QString& value) {
    if (value.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive)) {
        const QStringView number = QStringView(value).sliced(4);
        const qsizetype semicolon = number.indexOf(u';');
        return (semicolon < 0 ? number : number.first(semicolon)).toString();
    }
    return Unescape(value);
}

struct Candidate {
    QString text;
    int line = 0;
    int rank = 0;
    bool mobile = false;
};

// The preferred one (lowest rank, first of equals), else the first mobile one when asked, else
// the first; counts the others as left out. Empty values are no candidates.
std::optional<Candidate> Choose(const std::vector<Candidate>& candidates, bool preferMobile,
                                int& leftOut) {
    if (candidates.empty()) {
        return std::nullopt;
    }
    const Candidate* chosen = nullptr;
    for (const Candidate& c : candidates) {
        if (c.rank > 0 && (chosen == nullptr || c.rank < chosen->rank)) {
            chosen = &c;
        }
    }
    for (const Candidate& c : candidates) {
        if (chosen == nullptr && preferMobile && c.mobile) {
            chosen = &c;
        }
    }
    if (chosen == nullptr) {
        chosen = &candidates.front();
    }
    leftOut += static_cast<int>(candidates.size()) - 1;
    return *chosen;
}

std::vector<Candidate> Candidates(const std::vector<Property>& properties, CardDecoder& decoder,
                                  bool phone) {
    std::vector<Candidate> candidates;
    for (const Property& property : properties) {
        const std::optional<QString> text = decoder.Text(property);
        if (!text) {
            continue;
        }
        QString value = phone ? PhoneText(*text) : Unescape(*text);
        if (value.isEmpty()) {
            continue;
        }
        const QList<QByteArray> types = property.Types();
        candidates.push_back({std::move(value), property.line, property.PreferenceRank(),
                              types.contains("cell") || types.contains("mobile")});
    }
    return candidates;
}

ImportedPerson PersonOf(const Card& card) {
    ImportedPerson person;
    person.line = card.beginLine;
    CardDecoder decoder(person);

    const std::optional<Candidate> phone =
        Choose(Candidates(card.phones, decoder, true), true, person.leftOutPhones);
    const std::optional<Candidate> mail =
        Choose(Candidates(card.mails, decoder, false), false, person.leftOutMails);
    if (phone) {
        person.fields[kNumar] = {phone->text, phone->line};
    }
    if (mail) {
        person.fields[kMail] = {mail->text, mail->line};
    }

    bool named = false;
    if (card.n) {
        if (const std::optional<QString> text = decoder.Text(*card.n)) {
            const QList<QStringView> parts = SplitComponents(*text);
            const QString family = Unescape(parts.value(0));
            const QString given = Unescape(parts.value(1));
            if (!family.isEmpty() || !given.isEmpty()) {
                person.fields[kNume] = {family, card.n->line};
                person.fields[kPrenume] = {given, card.n->line};
                named = true;
            }
        } else {
            named = true;  // an N that cannot be read is the person's problem, not a missing N
        }
    }
    if (!named && card.fn) {
        if (const std::optional<QString> text = decoder.Text(*card.fn)) {
            const QString formatted = Unescape(*text);
            // Our own export writes the phone, else the mail, as the FN of a person without a
            // name; reading it back as a surname would invent one.
            const bool isContact =
                (phone && formatted == phone->text) || (mail && formatted == mail->text);
            if (!isContact) {
                person.fields[kNume] = {formatted, card.fn->line};
            }
        }
    }
    return person;
}

bool IsValue(const Property& property, QByteArrayView name, QByteArrayView value) {
    return property.name == name &&
           QByteArrayView(property.value).trimmed().compare(value, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void Refuse(int line, const char* message) {
    throw EFormatError(line, message);
}

}  // namespace

namespace VCardReader {

std::vector<ImportedPerson> Read(QByteArrayView bytes) {
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const std::vector<PhysicalLine> lines = SplitLines(bom ? bytes.sliced(3) : bytes);

    std::vector<ImportedPerson> persons;
    std::optional<Card> card;
    int nested = 0;          // depth inside cards nested in the current one (2.1 AGENT)
    bool agentOpen = false;  // the last property was an AGENT whose card follows
    bool inBinary = false;   // inside a 2.1 base64 value, whose lines need not be indented
    for (std::size_t i = 0; i < lines.size();) {
        const PhysicalLine& first = lines[i++];
        if (IsBlank(first.bytes)) {
            inBinary = false;  // a blank line ends a 2.1 base64 value
            continue;
        }
        QByteArray logical = first.bytes.toByteArray();
        while (i < lines.size() && StartsFolded(lines[i].bytes)) {
            logical += lines[i++].bytes.sliced(1);
        }
        std::optional<Property> property = ParseProperty(logical, first.number);
        // Quoted-printable values go on after a line that ends in a soft line break (=).
        if (property && property->IsQuotedPrintable()) {
            while (logical.endsWith('=') && i < lines.size()) {
                logical.chop(1);
                logical += lines[i++].bytes;
            }
            property = ParseProperty(logical, first.number);
        }
        if (!property) {
            if (card && inBinary) {
                continue;
            }
            Refuse(first.number, card ? "linie fara ':' intr-o cartela"
                                      : "text in afara unei cartele (lipseste BEGIN:VCARD)");
        }
        inBinary = false;
        const bool begins = IsValue(*property, "BEGIN", "VCARD");
        const bool ends = IsValue(*property, "END", "VCARD");

        if (!card) {
            if (begins) {
                card.emplace();
                card->beginLine = first.number;
                agentOpen = false;
                continue;
            }
            Refuse(first.number, ends ? "END:VCARD fara BEGIN:VCARD"
                                      : "text in afara unei cartele (lipseste BEGIN:VCARD)");
        }
        if (nested > 0) {
            nested += begins ? 1 : ends ? -1 : 0;
            continue;
        }
        if (begins) {
            if (!agentOpen) {
                Refuse(first.number, "BEGIN:VCARD in interiorul unei cartele fara END:VCARD");
            }
            nested = 1;  // a card nested in an AGENT is not a person
            agentOpen = false;
            continue;
        }
        if (ends) {
            persons.push_back(PersonOf(*card));
            card.reset();
            continue;
        }
        if (property->name == "END") {
            Refuse(first.number, "END al altei cartele decat VCARD");
        }
        agentOpen = property->name == "AGENT" && property->value.trimmed().isEmpty();
        inBinary = property->IsBinary();
        if (property->name == "N" && !card->n) {
            card->n = std::move(*property);
        } else if (property->name == "FN" && !card->fn) {
            card->fn = std::move(*property);
        } else if (property->name == "TEL") {
            card->phones.push_back(std::move(*property));
        } else if (property->name == "EMAIL") {
            card->mails.push_back(std::move(*property));
        }
    }
    if (card) {
        Refuse(card->beginLine, "cartela fara END:VCARD");
    }
    return persons;
}

}  // namespace VCardReader
