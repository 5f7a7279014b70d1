#pragma once
// The frames that hold controls, as a screen reader sees them. A panel given a name (by its
// title) is a pane of that name, or an alert where it asks before something that cannot be
// undone; Qt tells the reader when it is shown. A panel without a name only draws a frame and
// stays a plain filler.

#include <QAccessibleWidget>

class TBevelPanel;

class TPanelAccessible : public QAccessibleWidget {
  public:
    explicit TPanelAccessible(TBevelPanel* panel);
    QAccessible::Role role() const override;
};
