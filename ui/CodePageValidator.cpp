#include "CodePageValidator.h"

#include <QLineEdit>
#include <utility>

#include "TextCodec.h"

QValidator::State TCodePageValidator::validate(QString& input, int& pos) const {
    const auto* box = qobject_cast<const QLineEdit*>(parent());
    if (box == nullptr || !box->isReadOnly()) {
        input = TextCodec::WithoutControlCharacters(std::move(input), pos);
    }
    input = TextCodec::WithCedillas(input);
    return TextCodec::CanStore(input) ? Acceptable : Invalid;
}
