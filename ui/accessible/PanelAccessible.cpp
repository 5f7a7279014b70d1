/*
 * Chooses a panel's role afresh at each call, from its alert flag first and then from whether it
 * has a name.
 */
#include "ui/accessible/PanelAccessible.h"

#include "ui/controls/BevelPanel.h"

TPanelAccessible::TPanelAccessible(TBevelPanel* panel) : QAccessibleWidget(panel) {}

QAccessible::Role TPanelAccessible::role() const {
    if (static_cast<const TBevelPanel*>(widget())->Alert()) {
        return QAccessible::AlertMessage;
    }
    return widget()->accessibleName().isEmpty() ? QAccessible::Client : QAccessible::Pane;
}
