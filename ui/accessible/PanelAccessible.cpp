#include "ui/accessible/PanelAccessible.h"

#include "ui/controls/BevelPanel.h"
#include "ui/controls/SimpleComboBox.h"

TPanelAccessible::TPanelAccessible(TBevelPanel* panel) : QAccessibleWidget(panel) {}

QAccessible::Role TPanelAccessible::role() const {
    if (static_cast<const TBevelPanel*>(widget())->Alert()) {
        return QAccessible::AlertMessage;
    }
    return widget()->accessibleName().isEmpty() ? QAccessible::Client : QAccessible::Pane;
}

TComboBoxAccessible::TComboBoxAccessible(TSimpleComboBox* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox) {}

TMediaPlayerAccessible::TMediaPlayerAccessible(QWidget* player)
    : QAccessibleWidget(player, QAccessible::ToolBar) {}
