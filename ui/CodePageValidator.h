#pragma once
// Keeps a text box to what the files can store: the comma-below letters become cedilla
// letters as they are typed, control characters are dropped as they are typed or pasted (a line
// break or a Ctrl-Z in a field would put every later person out of step or out of sight), and
// any other character the code page lacks is refused. A read-only box shows what is stored as
// it is. The conversion itself is TextCodec's; this only applies it to what is typed, and moves
// a box's text to and from the stored bytes.

#include <QValidator>
#include <string>
#include <string_view>

class QLineEdit;

class TCodePageValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

namespace TextCodec {

// A text box's text as the files store it; the boxes take only what the code page holds.
std::string StoredText(const QLineEdit* box);
// Bytes from the files shown in a text box, from their start.
void ShowStored(QLineEdit* box, std::string_view bytes);

}  // namespace TextCodec
