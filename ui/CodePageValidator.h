#pragma once
// Keeps a text box to what the files can store: the comma-below letters become cedilla
// letters as they are typed, and any other character the code page lacks is refused. The
// conversion itself is TextCodec's; this only applies it to what is typed.

#include <QValidator>

class TCodePageValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
