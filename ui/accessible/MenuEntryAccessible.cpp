/*
 * Describes a menu entry, which has no widget of its own, from its action and the menu that shows
 * it. MenuOfEntry chooses that menu, and the constructor takes it as the owner. Both are held by
 * guarded pointers, as either may be destroyed while the interface lives; isValid then turns
 * false, and the methods that need them answer with empty values. A press goes from doAction to
 * QueuePress.
 */
#include "ui/accessible/MenuEntryAccessible.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "ui/accessible/Captions.h"
#include "ui/accessible/QueuedPress.h"

namespace {

// Whether a menu hangs from a main window's menu bar, through any submenus: a popup menu is a
// window of its own, so its parents are followed.
bool InMainWindow(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (qobject_cast<const QMainWindow*>(widget) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

QMenu* MenuOfEntry(const QAction* action) {
    // Separators, checkable entries and those that open a submenu have no menu here, which leaves
    // them to Qt's own interface.
    if (action->menu() != nullptr || action->isSeparator() || action->isCheckable()) {
        return nullptr;
    }
    // An action may also sit on other widgets, such as a tool bar; the first menu that belongs to
    // a main window is taken.
    for (QObject* associated : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(associated); menu != nullptr && InMainWindow(menu)) {
            return menu;
        }
    }
    return nullptr;
}

TMenuEntryAccessible::TMenuEntryAccessible(QMenu* owner, QAction* action)
    : m_owner(owner), m_action(action) {}

void* TMenuEntryAccessible::interface_cast(QAccessible::InterfaceType t) {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                             : nullptr;
}

bool TMenuEntryAccessible::isValid() const {
    return m_owner != nullptr && m_action != nullptr;
}

QObject* TMenuEntryAccessible::object() const {
    return m_action;
}

QWindow* TMenuEntryAccessible::window() const {
    return m_owner != nullptr ? m_owner->windowHandle() : nullptr;
}

QAccessibleInterface* TMenuEntryAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(m_owner);
}

QString TMenuEntryAccessible::text(QAccessible::Text t) const {
    if (m_action == nullptr) {
        return {};
    }
    if (t == QAccessible::Name) {
        return WithoutAccessKeys(m_action->text());
    }
    if (t == QAccessible::Accelerator) {
        // The shortcut comes before the access key: "&Open" with Ctrl+O gives "Ctrl+O", and
        // without a shortcut "Alt+O".
        return m_action->shortcut().isEmpty() ? AccessKeyOf(m_action->text())
                                              : m_action->shortcut().toString();
    }
    return {};
}

QRect TMenuEntryAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    // The menu gives the entry's place in its own coordinates; the client expects the screen's.
    const QRect local = m_owner->actionGeometry(m_action);
    return QRect(m_owner->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State TMenuEntryAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invisible = true;
        return state;
    }
    state.invisible = !m_owner->isVisible() || !m_action->isVisible();
    state.focused = m_owner->activeAction() == m_action;
    state.disabled = !m_action->isEnabled();
    return state;
}

QStringList TMenuEntryAccessible::actionNames() const {
    return {pressAction()};
}

void TMenuEntryAccessible::doAction(const QString& actionName) {
    // This refuses an entry that is disabled now; QueuePress tests again when the event runs.
    if (actionName != pressAction() || !isValid() || !m_action->isEnabled()) {
        return;
    }
    // The plain pointer is needed for the template to deduce its target type, which it cannot do
    // from a QPointer.
    QueuePress(m_action.data(), &QAction::trigger);
}

QStringList TMenuEntryAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction() && m_action != nullptr && !m_action->shortcut().isEmpty()) {
        return {m_action->shortcut().toString()};
    }
    return {};
}
