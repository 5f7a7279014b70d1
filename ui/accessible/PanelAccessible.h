#pragma once
// The frames that hold controls, as a screen reader sees them. A panel given a name (by its
// title) is a pane of that name, or an alert where it asks before something that cannot be
// undone; Qt tells the reader when it is shown. A panel without a name only draws a frame and
// stays a plain filler. The simple combo box is one combo box of its text field and its list; the
// media player, never shown, is the bar of buttons it stands for.

#include <QAccessibleWidget>

class TBevelPanel;
class TSimpleComboBox;

class TPanelAccessible : public QAccessibleWidget {
  public:
    explicit TPanelAccessible(TBevelPanel* panel);
    QAccessible::Role role() const override;
};

class TComboBoxAccessible : public QAccessibleWidget {
  public:
    explicit TComboBoxAccessible(TSimpleComboBox* combo);
};

class TMediaPlayerAccessible : public QAccessibleWidget {
  public:
    explicit TMediaPlayerAccessible(QWidget* player);
};
