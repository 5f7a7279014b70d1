#pragma once
// The text boxes made read-only (the results panel's boxes, the read-me text), as a screen
// reader sees them: their text can be read, selected and walked with the caret, but no
// accessibility interface writes it (there is no EditableText, and setting the value does
// nothing), as the keyboard cannot. It knows no box of its own: a one-line box and a memo each
// say what they hold and where their caret is.

#include <QAccessibleWidget>

class TReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TReadOnlyTextAccessible(QWidget* box);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  protected:
    // What the box holds and where its caret and selection are, in characters.
    virtual QString Content() const = 0;
    virtual int Caret() const = 0;
    virtual void Select(int start, int end) = 0;
    virtual void SelectionRange(int* start, int* end) const = 0;
    // The rectangle of the character at `offset` in the box's coordinates, and the offset at a
    // point in them.
    virtual QRect LocalCharacterRect(int offset) const = 0;
    virtual int LocalOffsetAt(const QPoint& point) const = 0;
};
