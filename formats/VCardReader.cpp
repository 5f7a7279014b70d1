#include "formats/VCardReader.h"

#include <QByteArray>
#include <QStringDecoder>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The blanks that QByteArrayView::trimmed takes off: tab, LF, VT, FF, CR and space. Trimmed
// here in line, since most of what is trimmed has nothing to take off.
bool IsBlankByte(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView Trimmed(QByteArrayView bytes) {
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    while (begin != end && IsBlankByte(*begin)) {
        ++begin;
    }
    while (end != begin && IsBlankByte(end[-1])) {
        --end;
    }
    return QByteArrayView(begin, end - begin);
}

// Where `c` first stands in `bytes`, or -1: QByteArrayView::indexOf, without its way through
// the library for the short views a card is made of.
qsizetype IndexOf(QByteArrayView bytes, char c) {
    if (bytes.isEmpty()) {
        return -1;
    }
    const void* found = std::memchr(bytes.data(), c, static_cast<std::size_t>(bytes.size()));
    return found == nullptr ? -1 : static_cast<const char*>(found) - bytes.data();
}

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
        const qsizetype end = IndexOf(bytes, '\n');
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
    return Trimmed(line).isEmpty();
}

bool StartsFolded(QByteArrayView line) {
    return !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
}

enum class Encoding { Text, QuotedPrintable, Binary };

// Calls `each(key, value)` for every parameter of a property's head (what stands between its
// name and the colon), both as views: the key in the case written, empty for a bare 2.1
// parameter, the value without its quotes' outer pair.
template <typename Each>
void ForEachParam(QByteArrayView params, Each&& each) {
    while (!params.isEmpty()) {
        bool quoted = false;
        qsizetype end = 0;
        while (end < params.size() && (quoted || params[end] != ';')) {
            quoted = params[end] == '"' ? !quoted : quoted;
            ++end;
        }
        const QByteArrayView param = Trimmed(params.first(end));
        params = end < params.size() ? params.sliced(end + 1) : QByteArrayView();
        if (param.isEmpty()) {
            continue;
        }
        const qsizetype equals = IndexOf(param, '=');
        QByteArrayView key = equals < 0 ? QByteArrayView() : Trimmed(param.first(equals));
        QByteArrayView value = Trimmed(equals < 0 ? param : param.sliced(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.sliced(1, value.size() - 2);
        }
        each(key, value);
    }
}

// Calls `each(part)` for every comma-separated part of a parameter's value, trimmed.
template <typename Each>
void ForEachPart(QByteArrayView value, Each&& each) {
    while (true) {
        const qsizetype comma = IndexOf(value, ',');
        each(Trimmed(comma < 0 ? value : value.first(comma)));
        if (comma < 0) {
            return;
        }
        value = value.sliced(comma + 1);
    }
}

// Whether `a` is `b` in any case; `b` is always one of this file's ASCII words, so ASCII
// case folding is all it takes.
bool Is(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

Encoding EncodingOf(QByteArrayView params) {
    Encoding encoding = Encoding::Text;
    ForEachParam(params, [&encoding](QByteArrayView key, QByteArrayView value) {
        if (!key.isEmpty() && !Is(key, "ENCODING")) {
            return;
        }
        if (Is(value, "QUOTED-PRINTABLE")) {
            encoding = Encoding::QuotedPrintable;
        } else if (Is(value, "BASE64") || Is(value, "B")) {
            encoding = Encoding::Binary;
        }
    });
    return encoding;
}

// A property: [group.]NAME[;param...]:value. Only the properties that give a person keep their
// parameters and value; of the others only the name and the encoding are looked at.
// The properties that give a person or shape the file; every other one is Other.
enum class Name { Other, N, FN, TEL, EMAIL, BEGIN, END, AGENT };
constexpr std::pair<Name, QByteArrayView> kNames[] = {
    {Name::N, "N"},         {Name::FN, "FN"},   {Name::TEL, "TEL"},     {Name::EMAIL, "EMAIL"},
    {Name::BEGIN, "BEGIN"}, {Name::END, "END"}, {Name::AGENT, "AGENT"},
};

struct Property {
    Name name = Name::Other;
    // Views into the file's bytes, or into `unfolded` for a line put together from several;
    // a QByteArray's bytes stay where they are when it is moved or copied.
    QByteArray unfolded;
    QByteArrayView params;
    QByteArrayView value;
    Encoding encoding = Encoding::Text;
    int line = 0;

    bool IsBinary() const { return encoding == Encoding::Binary; }
    bool IsQuotedPrintable() const { return encoding == Encoding::QuotedPrintable; }

    QByteArray Charset() const {
        QByteArray charset;
        ForEachParam(params, [&charset](QByteArrayView key, QByteArrayView value) {
            if (charset.isEmpty() && Is(key, "CHARSET")) {
                charset = value.toByteArray();
            }
        });
        return charset;
    }

    // Whether a TYPE value (2.1's bare ones, TEL;CELL;PREF, included) is `type`, or `other`
    // when one is given, in one pass over the parameters.
    bool HasAnyType(QByteArrayView type, QByteArrayView other = {}) const {
        bool found = false;
        ForEachParam(params, [&](QByteArrayView key, QByteArrayView value) {
            if (key.isEmpty() || Is(key, "TYPE")) {
                ForEachPart(value, [&](QByteArrayView part) {
                    found = found || Is(part, type) || (!other.isEmpty() && Is(part, other));
                });
            }
        });
        return found;
    }
    bool HasType(QByteArrayView type) const { return HasAnyType(type); }

    // How strongly the card prefers this phone or mail: 1 is the first choice, 0 none at all.
    // PREF=n (4.0) gives n; TYPE=pref and 2.1's bare PREF give 1.
    int PreferenceRank() const {
        int rank = 0;
        ForEachParam(params, [&rank](QByteArrayView key, QByteArrayView value) {
            if (Is(key, "PREF")) {
                bool ok = false;
                const int n = value.toInt(&ok);
                const int r = ok && n > 0 ? n : 1;
                rank = rank == 0 ? r : std::min(rank, r);
            }
        });
        return HasType("pref") ? 1 : rank;
    }
};

// Only the names that start with the same letter are compared, since most names are none of
// them (VERSION, ADR, PHOTO).
Name NameOf(QByteArrayView name) {
    if (name.isEmpty()) {
        return Name::Other;
    }
    const char first = name[0] >= 'a' && name[0] <= 'z' ? char(name[0] - 'a' + 'A') : name[0];
    for (const auto& [known, text] : kNames) {
        if (text[0] == first && Is(name, text)) {
            return known;
        }
    }
    return Name::Other;
}

QByteArrayView TextOf(Name name) {
    for (const auto& [known, text] : kNames) {
        if (known == name) {
            return text;
        }
    }
    return "";
}

// `line` is a view into the file's bytes, or else the unfolded line in `unfolded`, which the
// property then keeps.
std::optional<Property> ParseProperty(QByteArrayView line, int number,
                                      const QByteArray* unfolded = nullptr) {
    // The first colon ends the head, unless a quote before it opens a quoted parameter value:
    // then the colons are counted out of the quotes, byte by byte.
    qsizetype colon = IndexOf(line, ':');
    if (colon >= 0 && IndexOf(line.first(colon), '"') >= 0) {
        bool quoted = false;
        colon = -1;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else if (line[i] == ':' && !quoted) {
                colon = i;
                break;
            }
        }
    }
    if (colon < 0) {
        return std::nullopt;
    }
    const QByteArrayView head = line.first(colon);
    const qsizetype semicolon = IndexOf(head, ';');
    QByteArrayView name = Trimmed(semicolon < 0 ? head : head.first(semicolon));
    for (qsizetype dot = name.size() - 1; dot >= 0; --dot) {
        if (name[dot] == '.') {
            name = name.sliced(dot + 1);  // a grouped name: item1.TEL
            break;
        }
    }
    const QByteArrayView params = semicolon < 0 ? QByteArrayView() : head.sliced(semicolon + 1);
    Property property;
    property.line = number;
    property.encoding = EncodingOf(params);
    property.name = NameOf(name);
    if (property.name != Name::Other) {
        property.params = params;
        property.value = line.sliced(colon + 1);
        if (unfolded != nullptr) {
            property.unfolded = *unfolded;
        }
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
    if (!text.contains(u'\\')) {
        return text.toString();
    }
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

// The same for a whole value, which is given back as it is, unshared, when it has no escapes.
QString Unescape(const QString& text) {
    return text.contains(u'\\') ? Unescape(QStringView(text)) : text;
}

// The first two components of a compound value (N: the family and the given name), split at
// the semicolons that are not escaped; a missing one is empty. The rest is never looked at.
std::array<QStringView, 2> FamilyAndGiven(QStringView text) {
    std::array<QStringView, 2> parts;
    std::size_t found = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size() && found < parts.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;
        } else if (text[i] == u';') {
            parts[found++] = text.sliced(start, i - start);
            start = i + 1;
        }
    }
    if (found < parts.size()) {
        parts[found] = text.sliced(start);
    }
    return parts;
}

// Eight bytes at a time, their high bits gathered, then the rest one by one.
bool IsAscii(QByteArrayView bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    std::uint64_t high = 0;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        high |= word;
    }
    for (; at != end; ++at) {
        high |= static_cast<unsigned char>(*at);
    }
    return (high & 0x8080808080808080u) == 0;
}

// The properties of one card that give the person, as found.
struct Card {
    int beginLine = 0;
    std::optional<Property> n;
    std::optional<Property> fn;
    std::vector<Property> phones;
    std::vector<Property> mails;

    // Empties the card for the next one, keeping the room its lists have.
    void Clear() {
        beginLine = 0;
        n.reset();
        fn.reset();
        phones.clear();
        mails.clear();
    }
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
        const QByteArray decoded =
            property.IsQuotedPrintable() ? DecodeQuotedPrintable(property.value) : QByteArray();
        const QByteArrayView bytes = property.IsQuotedPrintable() ? decoded : property.value;
        const QByteArray named = property.Charset();
        if (named.isEmpty() && IsAscii(bytes)) {
            // ASCII reads the same in UTF-8, and no byte of it can be out of place there.
            return QString::fromLatin1(bytes);
        }
        const QByteArray charset = named.isEmpty() ? QByteArray("UTF-8") : named;
        QStringDecoder decoder = named.isEmpty() ? QStringDecoder(QStringConverter::Utf8)
                                                 : QStringDecoder(named.constData());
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
        m_person.problems.push_back(
            {property.line,
             QStringLiteral("%1: %2").arg(QString::fromLatin1(TextOf(property.name)), what)});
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

// The property's value as a phone or a mail, or nothing when it has none.
std::optional<QString> ValueOf(const Property& property, CardDecoder& decoder, bool phone) {
    const std::optional<QString> text = decoder.Text(property);
    if (!text) {
        return std::nullopt;
    }
    QString value = phone ? PhoneText(*text) : Unescape(*text);
    if (value.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

std::vector<Candidate> Candidates(const std::vector<Property>& properties, CardDecoder& decoder,
                                  bool phone) {
    std::vector<Candidate> candidates;
    for (const Property& property : properties) {
        std::optional<QString> value = ValueOf(property, decoder, phone);
        if (!value) {
            continue;
        }
        candidates.push_back({std::move(*value), property.line, property.PreferenceRank(),
                              property.HasAnyType("cell", "mobile")});
    }
    return candidates;
}

// The phone or mail the card gives, as Choose picks it among the candidates; a card with only
// one has nothing to choose from, so that one's preference and type are never read.
std::optional<Candidate> Chosen(const std::vector<Property>& properties, CardDecoder& decoder,
                                bool phone, int& leftOut) {
    if (properties.size() == 1) {
        std::optional<QString> value = ValueOf(properties.front(), decoder, phone);
        if (!value) {
            return std::nullopt;
        }
        return Candidate{std::move(*value), properties.front().line};
    }
    return Choose(Candidates(properties, decoder, phone), phone, leftOut);
}

// The family and the given name of an N property, or nothing when its value cannot be read.
// The usual value, ASCII without parameters or escapes, is split as bytes, so that each name is
// made once; any other is decoded whole first.
std::optional<std::array<QString, 2>> NamesOf(const Property& n, CardDecoder& decoder) {
    const QByteArrayView bytes = n.value;
    if (n.encoding == Encoding::Text && n.params.isEmpty() && IsAscii(bytes) &&
        IndexOf(bytes, '\\') < 0) {
        const qsizetype first = IndexOf(bytes, ';');
        if (first < 0) {
            return std::array<QString, 2>{QString::fromLatin1(bytes), QString()};
        }
        const QByteArrayView rest = bytes.sliced(first + 1);
        const qsizetype second = IndexOf(rest, ';');
        return std::array<QString, 2>{QString::fromLatin1(bytes.first(first)),
                                      QString::fromLatin1(second < 0 ? rest : rest.first(second))};
    }
    const std::optional<QString> text = decoder.Text(n);
    if (!text) {
        return std::nullopt;
    }
    const auto [familyPart, givenPart] = FamilyAndGiven(*text);
    return std::array<QString, 2>{Unescape(familyPart), Unescape(givenPart)};
}

ImportedPerson PersonOf(const Card& card) {
    ImportedPerson person;
    person.line = card.beginLine;
    CardDecoder decoder(person);

    const std::optional<Candidate> phone = Chosen(card.phones, decoder, true, person.leftOutPhones);
    const std::optional<Candidate> mail = Chosen(card.mails, decoder, false, person.leftOutMails);
    if (phone) {
        person.fields[kNumar] = {phone->text, phone->line};
    }
    if (mail) {
        person.fields[kMail] = {mail->text, mail->line};
    }

    bool named = false;
    if (card.n) {
        if (const std::optional<std::array<QString, 2>> names = NamesOf(*card.n, decoder)) {
            const auto& [family, given] = *names;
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

bool IsValue(const Property& property, Name name, QByteArrayView value) {
    return property.name == name && Is(Trimmed(property.value), value);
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
    Card finished;           // the last card read, whose lists the next one takes over
    int nested = 0;          // depth inside cards nested in the current one (2.1 AGENT)
    bool agentOpen = false;  // the last property was an AGENT whose card follows
    bool inBinary = false;   // inside a 2.1 base64 value, whose lines need not be indented
    QByteArray unfolded;
    for (std::size_t i = 0; i < lines.size();) {
        const PhysicalLine& first = lines[i++];
        if (IsBlank(first.bytes)) {
            inBinary = false;  // a blank line ends a 2.1 base64 value
            continue;
        }
        // A line is unfolded into `unfolded` only when it goes on over the next ones.
        QByteArrayView logical = first.bytes;
        bool isUnfolded = false;
        if (i < lines.size() && StartsFolded(lines[i].bytes)) {
            unfolded = first.bytes.toByteArray();
            while (i < lines.size() && StartsFolded(lines[i].bytes)) {
                unfolded += lines[i++].bytes.sliced(1);
            }
            logical = unfolded;
            isUnfolded = true;
        }
        std::optional<Property> property =
            ParseProperty(logical, first.number, isUnfolded ? &unfolded : nullptr);
        // Quoted-printable values go on after a line that ends in a soft line break (=).
        if (property && property->IsQuotedPrintable() && logical.endsWith('=') &&
            i < lines.size()) {
            unfolded = logical.toByteArray();
            while (unfolded.endsWith('=') && i < lines.size()) {
                unfolded.chop(1);
                unfolded += lines[i++].bytes;
            }
            property = ParseProperty(unfolded, first.number, &unfolded);
        }
        if (!property) {
            if (card && inBinary) {
                continue;
            }
            Refuse(first.number, card ? "linie fara ':' intr-o cartela"
                                      : "text in afara unei cartele (lipseste BEGIN:VCARD)");
        }
        inBinary = false;
        const bool begins = IsValue(*property, Name::BEGIN, "VCARD");
        const bool ends = IsValue(*property, Name::END, "VCARD");

        if (!card) {
            if (begins) {
                card.emplace(std::move(finished));
                card->Clear();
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
            finished = std::move(*card);
            card.reset();
            continue;
        }
        if (property->name == Name::END) {
            Refuse(first.number, "END al altei cartele decat VCARD");
        }
        agentOpen = property->name == Name::AGENT && Trimmed(property->value).isEmpty();
        inBinary = property->IsBinary();
        if (property->name == Name::N && !card->n) {
            card->n = std::move(*property);
        } else if (property->name == Name::FN && !card->fn) {
            card->fn = std::move(*property);
        } else if (property->name == Name::TEL) {
            card->phones.push_back(std::move(*property));
        } else if (property->name == Name::EMAIL) {
            card->mails.push_back(std::move(*property));
        }
    }
    if (card) {
        Refuse(card->beginLine, "cartela fara END:VCARD");
    }
    return persons;
}

}  // namespace VCardReader
