#include "codepage/TextCodec.h"

#include <QHash>
#include <QStringDecoder>
#include <array>
#include <cstdint>
#include <utility>

namespace {

// The code page's character for every byte, and the way back, built once from Qt's decoder.
struct CodePageTables {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;
    std::array<std::string, 256> toUtf8;
    // The way back as a flat table over the characters the code page reaches (the highest is
    // U+2122), -1 where it has none: one look-up per character for long imports.
    static constexpr char16_t kFlatLimit = 0x2200;
    std::array<std::int16_t, kFlatLimit> flatFromUnicode;

    CodePageTables() {
        flatFromUnicode.fill(-1);
        QStringDecoder decoder("windows-1250");
        for (int byte = 0; byte < 256; ++byte) {
            const char single = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&single, 1));
            // Bytes the code page leaves undefined stand for the control character of the same
            // number, so that they survive a trip through a text box.
            const char16_t unit = decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter
                                      ? decoded[0].unicode()
                                      : static_cast<char16_t>(byte);
            toUnicode[byte] = unit;
            fromUnicode.insert(unit, static_cast<unsigned char>(byte));
            toUtf8[byte] = QString(QChar(unit)).toUtf8().toStdString();
            if (unit < kFlatLimit) {
                flatFromUnicode[unit] = static_cast<std::int16_t>(byte);
            }
        }
    }
};

const CodePageTables& Tables() {
    static const CodePageTables tables;
    return tables;
}

}  // namespace

namespace TextCodec {

QString ToScreen(std::string_view bytes) {
    const auto& table = Tables().toUnicode;
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[static_cast<qsizetype>(i)] = QChar(table[static_cast<unsigned char>(bytes[i])]);
    }
    return text;
}

QString WithCedillas(QString text) {
    for (QChar& c : text) {
        switch (c.unicode()) {
            case 0x0218:  // S with comma below
                c = QChar(0x015E);
                break;
            case 0x0219:
                c = QChar(0x015F);
                break;
            case 0x021A:  // T with comma below
                c = QChar(0x0162);
                break;
            case 0x021B:
                c = QChar(0x0163);
                break;
            default:
                break;
        }
    }
    return text;
}

QString WithoutControlCharacters(QString text, int& cursor) {
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    const int before = cursor;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isControl(text[i])) {
            text[kept++] = text[i];
        } else if (i < before) {
            --cursor;
        }
    }
    text.truncate(kept);
    return text;
}

std::optional<std::string> FromScreen(const QString& text) {
    const auto& table = Tables().fromUnicode;
    const QString stored = WithCedillas(text);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(stored.size()));
    for (const QChar c : stored) {
        const auto found = table.constFind(c.unicode());
        if (found == table.constEnd()) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(found.value()));
    }
    return bytes;
}

bool CanStore(const QString& text) {
    return FromScreen(text).has_value();
}

std::optional<unsigned char> ByteFor(char32_t c) {
    if (c >= CodePageTables::kFlatLimit) {
        return std::nullopt;
    }
    const std::int16_t byte = Tables().flatFromUnicode[c];
    if (byte < 0) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(byte);
}

std::string_view Utf8Of(unsigned char byte) {
    return Tables().toUtf8[byte];
}

}  // namespace TextCodec
