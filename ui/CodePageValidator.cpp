#include "ui/CodePageValidator.h"

#include <QLineEdit>
#include <utility>

#include "codepage/TextCodec.h"

QValidator::State TCodePageValidator::validate(QString& input, int& pos) const {
    const auto* box = qobject_cast<const QLineEdit*>(parent());
    if (box == nullptr || !box->isReadOnly()) {
        input = TextCodec::WithoutControlCharacters(std::move(input), pos);
    }
    input = TextCodec::WithCedillas(input);
    return TextCodec::CanStore(input) ? Acceptable : Invalid;
}

namespace TextCodec {

std::string StoredText(const QLineEdit* box) {
    // The boxes take only what the code page holds, so this conversion always succeeds.
    return FromScreen(box->text()).value_or(std::string());
}

void ShowStored(QLineEdit* box, std::string_view bytes) {
    box->setText(ToScreen(bytes));
    box->setCursorPosition(0);  // a value wider than the box shows its start, not its end
}

}  // namespace TextCodec
