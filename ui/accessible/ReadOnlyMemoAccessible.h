#pragma once
// A read-only box of many lines (the read-me text) as a screen reader sees it; what it is told
// of the text is the base's, this reads it from the box.

#include "ui/accessible/ReadOnlyTextAccessible.h"

class QPlainTextEdit;

class TReadOnlyMemoAccessible : public TReadOnlyTextAccessible {
  public:
    explicit TReadOnlyMemoAccessible(QPlainTextEdit* box);

  protected:
    QString Content() const override;
    int Caret() const override;
    void Select(int start, int end) override;
    void SelectionRange(int* start, int* end) const override;
    QRect LocalCharacterRect(int offset) const override;
    int LocalOffsetAt(const QPoint& point) const override;

  private:
    QPlainTextEdit* Box() const;
};
