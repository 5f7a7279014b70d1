#pragma once
// The size grip at the status bar's right end, as a screen reader sees it: a grip named for what
// it does, unless the program named it itself. It adds nothing else to Qt's own widget interface.

#include <QAccessibleWidget>

class TSizeGripAccessible : public QAccessibleWidget {
  public:
    explicit TSizeGripAccessible(QWidget* grip);
    QString text(QAccessible::Text t) const override;
};
