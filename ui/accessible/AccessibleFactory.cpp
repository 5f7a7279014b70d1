#include "ui/accessible/AccessibleFactory.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "ui/accessible/CalendarAccessible.h"
#include "ui/accessible/MenuEntryAccessible.h"
#include "ui/accessible/PanelAccessible.h"
#include "ui/accessible/PressAccessible.h"
#include "ui/accessible/ReadOnlyLineAccessible.h"
#include "ui/accessible/ReadOnlyMemoAccessible.h"
#include "ui/accessible/SizeGripAccessible.h"
#include "ui/accessible/StatusBarAccessible.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/StatusBar.h"

QAccessibleInterface* MakeAccessibleInterface(const QString& className, QObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    // Qt asks for the most derived class first, then for each base, so each test names the
    // class exactly.
    if (className == QLatin1String("TStatusBar")) {
        return new TStatusBarAccessible(static_cast<TStatusBar*>(object));
    }
    if (className == QLatin1String("QSizeGrip") && qobject_cast<TStatusBar*>(object->parent())) {
        return new TSizeGripAccessible(static_cast<QWidget*>(object));
    }
    if (className == QLatin1String("TMonthCalendar")) {
        return new TCalendarAccessible(static_cast<TMonthCalendar*>(object));
    }
    if (className == QLatin1String("TBevelPanel")) {
        return new TPanelAccessible(static_cast<TBevelPanel*>(object));
    }
    // The simple combo box is one combo box of its text field and its list; the media player,
    // never shown, is the bar of buttons it stands for. Qt's widget interface needs only the role.
    if (className == QLatin1String("TSimpleComboBox")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ComboBox);
    }
    if (className == QLatin1String("TMediaPlayerControl")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ToolBar);
    }
    if (className == QLatin1String("QLineEdit")) {
        auto* box = static_cast<QLineEdit*>(object);
        return box->isReadOnly() ? new TReadOnlyLineAccessible(box) : nullptr;
    }
    if (className == QLatin1String("QPlainTextEdit")) {
        auto* box = static_cast<QPlainTextEdit*>(object);
        return box->isReadOnly() ? new TReadOnlyMemoAccessible(box) : nullptr;
    }
    if (className == QLatin1String("QPushButton") || className == QLatin1String("QToolButton")) {
        auto* button = static_cast<QAbstractButton*>(object);
        return PressedLater(button) ? new TPressAccessible(button) : nullptr;
    }
    if (className == QLatin1String("QAction")) {
        auto* action = static_cast<QAction*>(object);
        QMenu* menu = MenuOfEntry(action);
        return menu != nullptr ? new TMenuEntryAccessible(menu, action) : nullptr;
    }
    return nullptr;
}

void InstallAccessibleInterfaces() {
    // Qt asks the factory installed last first, and ignores one installed twice.
    QAccessible::installFactory(&MakeAccessibleInterface);
}

void RenewAccessibleInterface(QObject* object) {
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
    }
}
