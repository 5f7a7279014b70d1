/*
 * Answers Qt's text interface for a box whose text cannot be edited. This class checks or clamps
 * the offsets and converts between screen and widget coordinates; the subclass reads and selects
 * in the actual box through Content, Caret, Select, SelectionRange and the two Local methods.
 * Offsets count from 0, and the end of a range is just past its last character. No text is kept
 * here, so each answer follows the box as it is now.
 */
#include "ui/accessible/ReadOnlyTextAccessible.h"

#include <QWidget>
#include <algorithm>

TReadOnlyTextAccessible::TReadOnlyTextAccessible(QWidget* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

void* TReadOnlyTextAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    // No EditableText: the box is read-only.
    return QAccessibleWidget::interface_cast(t);
}

QString TReadOnlyTextAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return Content();
    }
    return QAccessibleWidget::text(t);
}

void TReadOnlyTextAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value) {
        return;  // the box's text is written by the program alone
    }
    QAccessibleWidget::setText(t, text);
}

QAccessible::State TReadOnlyTextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.selectableText = true;
    return state;
}

// The box has one selection at most, numbered 0; any other number gets the empty range 0 to 0.
void TReadOnlyTextAccessible::selection(int selectionIndex, int* startOffset,
                                        int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex == 0) {
        SelectionRange(startOffset, endOffset);
    }
}

int TReadOnlyTextAccessible::selectionCount() const {
    int start = 0, end = 0;
    SelectionRange(&start, &end);
    return start != end ? 1 : 0;
}

// With room for a single selection, adding one replaces the one before.
void TReadOnlyTextAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TReadOnlyTextAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        // An empty range at the caret drops the selection and leaves the caret in place.
        Select(Caret(), Caret());
    }
}

void TReadOnlyTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) {
        return;
    }
    // Offsets from a client may lie outside the text: with 10 characters, 4 to 99 becomes 4 to 10.
    const int count = characterCount();
    Select(std::clamp(startOffset, 0, count), std::clamp(endOffset, 0, count));
}

int TReadOnlyTextAccessible::cursorPosition() const {
    return Caret();
}

void TReadOnlyTextAccessible::setCursorPosition(int position) {
    const int at = std::clamp(position, 0, characterCount());
    Select(at, at);
}

QString TReadOnlyTextAccessible::text(int startOffset, int endOffset) const {
    const QString content = Content();
    const int start = std::clamp(startOffset, 0, static_cast<int>(content.size()));
    // A negative end means the end of the text. Otherwise the end is held at or after the start,
    // so the length is never negative: in 10 characters, 8 to 3 gives an empty string.
    const int end = endOffset < 0 ? static_cast<int>(content.size())
                                  : std::clamp(endOffset, start, static_cast<int>(content.size()));
    return content.mid(start, end - start);
}

int TReadOnlyTextAccessible::characterCount() const {
    return static_cast<int>(Content().size());
}

QRect TReadOnlyTextAccessible::characterRect(int offset) const {
    // The offset just past the text is a caret position but has no character, and the subclasses
    // index the text with it unchecked.
    if (offset < 0 || offset >= characterCount()) {
        return {};
    }
    const QRect local = LocalCharacterRect(offset);
    return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

int TReadOnlyTextAccessible::offsetAtPoint(const QPoint& point) const {
    return LocalOffsetAt(widget()->mapFromGlobal(point));
}

void TReadOnlyTextAccessible::scrollToSubstring(int startIndex, int) {
    // Moving the caret makes the box scroll to it; this also drops the selection, and the end
    // index is not used.
    setCursorPosition(startIndex);
}

QString TReadOnlyTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // The text has one look throughout.
    *startOffset = offset < 0 ? -1 : 0;
    *endOffset = offset < 0 ? -1 : characterCount();
    // Empty means no attributes to report, for the whole range given above.
    return {};
}
