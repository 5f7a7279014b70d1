/*
 * Answers the base's questions from a QPlainTextEdit by way of text cursors, whose positions serve
 * as offsets. The box measures in the coordinates of its viewport, so both geometry methods shift
 * by the viewport's position.
 */
#include "ui/accessible/ReadOnlyMemoAccessible.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextCursor>

TReadOnlyMemoAccessible::TReadOnlyMemoAccessible(QPlainTextEdit* box)
    : TReadOnlyTextAccessible(box) {}

QPlainTextEdit* TReadOnlyMemoAccessible::Box() const {
    return static_cast<QPlainTextEdit*>(widget());
}

QString TReadOnlyMemoAccessible::Content() const {
    return Box()->toPlainText();
}

int TReadOnlyMemoAccessible::Caret() const {
    return Box()->textCursor().position();
}

void TReadOnlyMemoAccessible::Select(int start, int end) {
    // textCursor gives a copy, so the change takes effect when it is set back. The anchor stays at
    // the start and the caret goes to the end; equal offsets leave no selection.
    QTextCursor cursor = Box()->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    Box()->setTextCursor(cursor);
}

void TReadOnlyMemoAccessible::SelectionRange(int* start, int* end) const {
    const QTextCursor cursor = Box()->textCursor();
    *start = cursor.selectionStart();
    *end = cursor.selectionEnd();
}

QRect TReadOnlyMemoAccessible::LocalCharacterRect(int offset) const {
    // A cursor of its own measures the place without moving the caret that the user sees.
    QTextCursor cursor(Box()->document());
    cursor.setPosition(offset);
    const QRect caret = Box()->cursorRect(cursor);
    const QFontMetrics metrics(Box()->font());
    const QChar character = Content().at(offset);
    const QRect inViewport(caret.topLeft(),
                           QSize(metrics.horizontalAdvance(character), caret.height()));
    return inViewport.translated(Box()->viewport()->pos());
}

int TReadOnlyMemoAccessible::LocalOffsetAt(const QPoint& point) const {
    return Box()->cursorForPosition(point - Box()->viewport()->pos()).position();
}
