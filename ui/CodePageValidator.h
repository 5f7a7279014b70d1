#pragma once
// Keeps a text box to what the files can store: the comma-below letters become cedilla
// letters as they are typed, control characters are dropped as they are typed or pasted (a line
// break or a Ctrl-Z in a field would put every later person out of step or out of sight), and
// any other character the code page lacks is refused. A read-only box shows what is stored as
// it is. The conversion itself is TextCodec's; this only applies it to what is typed.

#include <QValidator>

class TCodePageValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
