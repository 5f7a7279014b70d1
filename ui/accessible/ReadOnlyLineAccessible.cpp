/*
 * Answers the base's questions from a QLineEdit, with cursor positions as text offsets. The box is
 * asked for its text, caret and selection, while the place of a character is worked out from the
 * font.
 */
#include "ui/accessible/ReadOnlyLineAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>

TReadOnlyLineAccessible::TReadOnlyLineAccessible(QLineEdit* box) : TReadOnlyTextAccessible(box) {}

QLineEdit* TReadOnlyLineAccessible::Box() const {
    return static_cast<QLineEdit*>(widget());
}

QString TReadOnlyLineAccessible::Content() const {
    return Box()->text();
}

int TReadOnlyLineAccessible::Caret() const {
    return Box()->cursorPosition();
}

void TReadOnlyLineAccessible::Select(int start, int end) {
    // An empty range just moves the caret, which drops the selection. Otherwise the box wants a
    // length, not an end: 2 to 5 is start 2, length 3.
    if (start == end) {
        Box()->setCursorPosition(start);
    } else {
        Box()->setSelection(start, end - start);
    }
}

void TReadOnlyLineAccessible::SelectionRange(int* start, int* end) const {
    *start = *end = 0;
    // Without a selection the box gives -1 as its start, so the zeros set above must stand.
    if (Box()->hasSelectedText()) {
        *start = Box()->selectionStart();
        *end = *start + static_cast<int>(Box()->selectedText().size());
    }
}

QRect TReadOnlyLineAccessible::LocalCharacterRect(int offset) const {
    // The characters are laid out from the box's text margin on; a scrolled text is not
    // followed, which a box as short as these does not need.
    const QFontMetrics metrics(Box()->font());
    const QString content = Content();
    const int frame = Box()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Box());
    const QRect inside = Box()->contentsRect().adjusted(frame, frame, -frame, -frame);
    // The left edge is the width of the text before the character. The offset must lie inside the
    // text, which the base's characterRect checks first.
    const int left = inside.left() + metrics.horizontalAdvance(content.left(offset));
    const int width = metrics.horizontalAdvance(content.at(offset));
    const int top = inside.top() + (inside.height() - metrics.height()) / 2;
    return QRect(left, top, width, metrics.height());
}

int TReadOnlyLineAccessible::LocalOffsetAt(const QPoint& point) const {
    return Box()->cursorPositionAt(point);
}
