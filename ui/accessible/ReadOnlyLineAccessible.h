#pragma once
// A read-only one-line box (the results panel's boxes) as a screen reader sees it; what it is
// told of the text is the base's, this reads it from the box.

#include "ui/accessible/ReadOnlyTextAccessible.h"

class QLineEdit;

class TReadOnlyLineAccessible : public TReadOnlyTextAccessible {
  public:
    explicit TReadOnlyLineAccessible(QLineEdit* box);

  protected:
    QString Content() const override;
    int Caret() const override;
    void Select(int start, int end) override;
    void SelectionRange(int* start, int* end) const override;
    QRect LocalCharacterRect(int offset) const override;
    int LocalOffsetAt(const QPoint& point) const override;

  private:
    QLineEdit* Box() const;
};
