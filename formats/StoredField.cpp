#include "formats/StoredField.h"

#include <QChar>
#include <optional>

#include "codepage/TextCodec.h"

namespace {

// Letters without a decomposition whose plain letter is plain enough to stand for them.
char32_t PlainLetter(char32_t c) {
    switch (c) {
        case U'ø':
            return U'o';
        case U'Ø':
            return U'O';
        case U'ħ':
            return U'h';
        case U'Ħ':
            return U'H';
        case U'ı':
            return U'i';
        case U'ŀ':
            return U'l';
        case U'Ŀ':
            return U'L';
        case U'ŧ':
            return U't';
        case U'Ŧ':
            return U'T';
        default:
            return 0;
    }
}

QString FromCodePoint(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

// The character without its accents, when that is a letter the code page holds.
std::optional<QString> Nearest(char32_t c) {
    QString plain;
    if (const char32_t letter = PlainLetter(c); letter != 0) {
        plain = FromCodePoint(letter);
    } else {
        const QString decomposed = FromCodePoint(c).normalized(QString::NormalizationForm_D);
        for (const char32_t part : decomposed.toUcs4()) {
            if (QChar::category(part) != QChar::Mark_NonSpacing) {
                plain += FromCodePoint(part);
            }
        }
    }
    plain = TextCodec::WithCedillas(plain);
    if (plain.isEmpty() || plain == FromCodePoint(c) || !TextCodec::CanStore(plain)) {
        return std::nullopt;
    }
    for (const char32_t part : plain.toUcs4()) {
        if (!QChar::isLetter(part)) {
            return std::nullopt;
        }
    }
    return plain;
}

QString Quoted(const QString& text) {
    return u'"' + text + u'"';
}

}  // namespace

bool IsControlCharacter(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

QString DescribeCharacter(char32_t c) {
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
    if (IsControlCharacter(c)) {
        return code.toUpper();
    }
    return QStringLiteral("'%1' (%2)").arg(FromCodePoint(c), code.toUpper());
}

// The comma-below letters as the cedilla letters the code page holds, as the window types them.
char32_t WithCedilla(char32_t c) {
    switch (c) {
        case 0x0218:
            return 0x015E;
        case 0x0219:
            return 0x015F;
        case 0x021A:
            return 0x0162;
        case 0x021B:
            return 0x0163;
        default:
            return c;
    }
}

namespace {

// Writes `text` into `bytes` one byte per character and answers whether every character was
// printable ASCII, in one pass without a branch per character, which the compiler can do many
// characters at a time. When it answers false, `bytes` holds nothing of use.
bool CopyIfPrintableAscii(const QString& text, std::string& bytes) {
    const char16_t* const from = reinterpret_cast<const char16_t*>(text.constData());
    const std::size_t size = static_cast<std::size_t>(text.size());
    bytes.resize(size);
    char* const to = bytes.data();
    bool outside = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = from[i];
        outside |= static_cast<char16_t>(c - 0x20) > 0x7E - 0x20;
        to[i] = static_cast<char>(c);
    }
    return !outside;
}

// The code page's bytes of `text` in NFC, appended to `bytes`; what the code page cannot hold
// goes into the field's problems, or becomes its nearest letter (then `changed` is set).
void AppendCodePageBytes(const QString& text, const StoredFieldRules& rules, StoredField& field,
                         std::string& bytes, bool& changed) {
    const QString normal = text.normalized(QString::NormalizationForm_C);
    bytes.reserve(static_cast<std::size_t>(normal.size()));
    for (qsizetype i = 0; i < normal.size(); ++i) {
        char32_t c = normal[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < normal.size() && normal[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(normal[i], normal[i + 1]);
            ++i;
        }
        c = WithCedilla(c);
        if (IsControlCharacter(c)) {
            field.problems.append(QStringLiteral("caracterul de control %1 nu poate fi pastrat")
                                      .arg(DescribeCharacter(c)));
        } else if (const std::optional<unsigned char> byte = TextCodec::ByteFor(c)) {
            bytes.push_back(static_cast<char>(*byte));
        } else if (const std::optional<QString> plain = rules.nearest ? Nearest(c) : std::nullopt) {
            bytes += TextCodec::FromScreen(*plain).value_or(std::string());
            changed = true;
        } else {
            field.problems.append(
                QStringLiteral("caracterul %1 nu exista in codul de pagina Windows-1250%2")
                    .arg(DescribeCharacter(c),
                         rules.nearest ? QStringLiteral(" si nu are o litera apropiata")
                                       : QStringLiteral(" (--nearest il poate inlocui)")));
        }
    }
}

}  // namespace

StoredField ToStoredField(const QString& text, const StoredFieldRules& rules) {
    StoredField field;
    std::string bytes;
    bool changed = false;
    // Printable ASCII is already in NFC and the code page holds it byte for byte, as is.
    if (!CopyIfPrintableAscii(text, bytes)) {
        bytes.clear();
        AppendCodePageBytes(text, rules, field, bytes, changed);
    }
    if (!field.problems.isEmpty()) {
        return field;
    }
    if (changed) {
        field.changes.append(QStringLiteral("%1 devine %2 (--nearest)")
                                 .arg(Quoted(text), Quoted(TextCodec::ToScreen(bytes))));
    }
    if (bytes.size() > rules.width) {
        const QString whole = TextCodec::ToScreen(bytes);
        const QString cut = TextCodec::ToScreen(std::string_view(bytes).substr(0, rules.width));
        if (!rules.truncate) {
            field.problems.append(
                QStringLiteral("are %1 caractere, mai mult de %2: %3 (--truncate il taie)")
                    .arg(bytes.size())
                    .arg(rules.width)
                    .arg(Quoted(whole)));
            return field;
        }
        field.changes.append(QStringLiteral("taiat la %1 caractere: %2 devine %3 (--truncate)")
                                 .arg(rules.width)
                                 .arg(Quoted(whole), Quoted(cut)));
        bytes.resize(rules.width);
    }
    field.bytes = std::move(bytes);
    return field;
}
