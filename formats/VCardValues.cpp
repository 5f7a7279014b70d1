#include "formats/VCardValues.h"

#include <QByteArray>
#include <QStringDecoder>

#include "formats/VCardBytes.h"

namespace VCard {

namespace {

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

// A phone: a tel: URI loses its scheme and its parameters; any other value is text.
QString PhoneText(const QString& value) {
    if (value.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive)) {
        const QStringView number = QStringView(value).sliced(4);
        const qsizetype semicolon = number.indexOf(u';');
        return (semicolon < 0 ? number : number.first(semicolon)).toString();
    }
    return Unescape(value);
}

}  // namespace

std::optional<QString> Values::Contact(const Property& property, bool phone) {
    const std::optional<QString> text = Text(property);
    if (!text) {
        return std::nullopt;
    }
    QString value = phone ? PhoneText(*text) : Unescape(*text);
    if (value.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

// The usual value, ASCII without parameters or escapes, is split as bytes, so that each name is
// made once; any other is decoded whole first.
std::optional<std::array<QString, 2>> Values::Names(const Property& n) {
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
    const std::optional<QString> text = Text(n);
    if (!text) {
        return std::nullopt;
    }
    const auto [familyPart, givenPart] = FamilyAndGiven(*text);
    return std::array<QString, 2>{Unescape(familyPart), Unescape(givenPart)};
}

std::optional<QString> Values::Unescaped(const Property& property) {
    const std::optional<QString> text = Text(property);
    if (!text) {
        return std::nullopt;
    }
    return Unescape(*text);
}

// The value as text before the text escapes are undone; nothing for a binary value.
std::optional<QString> Values::Text(const Property& property) {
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
        Note(property,
             QStringLiteral("octeti care nu sunt text in %1").arg(QString::fromLatin1(charset)));
        return std::nullopt;
    }
    return text;
}

void Values::Note(const Property& property, const QString& what) {
    m_person.problems.push_back(
        {property.line,
         QStringLiteral("%1: %2").arg(QString::fromLatin1(TextOf(property.name)), what)});
}

}  // namespace VCard
