#pragma once
// The one place where text turns from the files' 8-bit bytes into what the screen shows and
// back. The files hold the Windows-1250 code page (the ANSI code page of a Romanian Windows
// desktop). Every byte 0 to 255 has a character, so decoding never loses anything; encoding
// accepts only what the code page holds, after turning the comma-below letters that Romanian
// keyboards on Linux type into the cedilla letters the code page has.

#include <QString>
#include <QValidator>
#include <optional>
#include <string>
#include <string_view>

class QLineEdit;

namespace TextCodec {

QString ToScreen(std::string_view bytes);

// The bytes for a text, or nothing when it holds a character the code page cannot hold.
std::optional<std::string> FromScreen(const QString& text);

// The text with the comma-below letters replaced by their cedilla twins.
QString WithCedillas(QString text);

bool CanStore(const QString& text);

// A text box's text as the files store it; the boxes take only what the code page holds.
std::string StoredText(const QLineEdit* box);
// Bytes from the files shown in a text box, from their start.
void ShowStored(QLineEdit* box, std::string_view bytes);

}  // namespace TextCodec

// Keeps a text box to what the files can store: the comma-below letters become cedilla
// letters as they are typed, and any other character the code page lacks is refused.
class TCodePageValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
