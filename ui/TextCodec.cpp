#include "ui/TextCodec.h"

#include <QHash>
#include <QLineEdit>
#include <QStringDecoder>
#include <array>

namespace {

// The code page's character for every byte, and the way back, built once from Qt's decoder.
struct CodePageTables {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;

    CodePageTables() {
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

std::string StoredText(const QLineEdit* box) {
    // The boxes take only what the code page holds, so this conversion always succeeds.
    return FromScreen(box->text()).value_or(std::string());
}

void ShowStored(QLineEdit* box, std::string_view bytes) {
    box->setText(ToScreen(bytes));
    box->setCursorPosition(0);  // a value wider than the box shows its start, not its end
}

}  // namespace TextCodec

QValidator::State TCodePageValidator::validate(QString& input, int& /*pos*/) const {
    input = TextCodec::WithCedillas(input);
    return TextCodec::CanStore(input) ? Acceptable : Invalid;
}
