#pragma once
// The status bar as a screen reader sees it: a status bar whose text panels are its children,
// each named by the text it shows (the clock, the program's name), then the size grip.

#include <QAccessibleWidget>

#include "ui/accessible/VirtualItem.h"

class TStatusBar;

class TStatusBarAccessible : public QAccessibleWidget {
  public:
    explicit TStatusBarAccessible(TStatusBar* bar);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

  private:
    TStatusBar* Bar() const;

    TVirtualItems m_panels;
};
