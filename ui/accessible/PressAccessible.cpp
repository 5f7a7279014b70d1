#include "ui/accessible/PressAccessible.h"

#include <QAbstractButton>
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

QString WithoutAccessKeys(QString caption) {
    // "&&" stands for one "&"; a lone "&" marks the access key.
    caption.replace("&&", QString(QChar(0x1)));
    caption.remove('&');
    caption.replace(QChar(0x1), '&');
    return caption;
}

// The key that Alt (or the open menu) takes to the caption's marked letter.
QString AccessKey(const QString& caption) {
    for (qsizetype k = 0; k + 1 < caption.size(); ++k) {
        if (caption[k] == '&') {
            if (caption[k + 1] == '&') {
                ++k;
                continue;
            }
            return QString(caption[k + 1]).toUpper();
        }
    }
    return {};
}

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

bool PressedLater(const QAbstractButton* button) {
    // A box's own buttons close it and keep Qt's own press.
    if (button->isCheckable() || qobject_cast<const QMainWindow*>(button->window()) == nullptr) {
        return false;
    }
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        return push->menu() == nullptr;
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        return tool->menu() == nullptr && tool->defaultAction() == nullptr;
    }
    return false;
}

QMenu* MenuOfEntry(const QAction* action) {
    if (action->menu() != nullptr || action->isSeparator() || action->isCheckable()) {
        return nullptr;
    }
    for (QObject* associated : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(associated); menu != nullptr && InMainWindow(menu)) {
            return menu;
        }
    }
    return nullptr;
}

TPressAccessible::TPressAccessible(QAbstractButton* button)
    : QAccessibleWidget(button, QAccessible::PushButton) {}

QAbstractButton* TPressAccessible::Button() const {
    return static_cast<QAbstractButton*>(widget());
}

QString TPressAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return WithoutAccessKeys(Button()->text());
    }
    if (t == QAccessible::Accelerator) {
        return AccessKey(Button()->text());
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State TPressAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = Button()->isDown();
    if (const auto* push = qobject_cast<const QPushButton*>(Button())) {
        state.defaultButton = push->isDefault();
    }
    return state;
}

QStringList TPressAccessible::actionNames() const {
    QStringList names;
    if (widget()->isEnabled()) {
        names << pressAction();
    }
    return names + QAccessibleWidget::actionNames();
}

void TPressAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!widget()->isEnabled()) {
        return;
    }
    const QPointer<QAbstractButton> button = Button();
    QMetaObject::invokeMethod(
        button,
        [button] {
            if (button != nullptr && button->isEnabled()) {
                button->click();
            }
        },
        Qt::QueuedConnection);
}

QStringList TPressAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction() && !Button()->shortcut().isEmpty()) {
        return {Button()->shortcut().toString()};
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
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
        return m_action->shortcut().isEmpty() ? AccessKey(m_action->text())
                                              : m_action->shortcut().toString();
    }
    return {};
}

QRect TMenuEntryAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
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
    if (actionName != pressAction() || !isValid() || !m_action->isEnabled()) {
        return;
    }
    const QPointer<QAction> action = m_action;
    QMetaObject::invokeMethod(
        action,
        [action] {
            if (action != nullptr && action->isEnabled()) {
                action->trigger();
            }
        },
        Qt::QueuedConnection);
}

QStringList TMenuEntryAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction() && m_action != nullptr && !m_action->shortcut().isEmpty()) {
        return {m_action->shortcut().toString()};
    }
    return {};
}
