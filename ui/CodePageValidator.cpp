#include "CodePageValidator.h"

#include "TextCodec.h"

QValidator::State TCodePageValidator::validate(QString& input, int& /*pos*/) const {
    input = TextCodec::WithCedillas(input);
    return TextCodec::CanStore(input) ? Acceptable : Invalid;
}
