/*
 * Gives a button's caption, state and press to the screen reader. PressedLater decides beforehand
 * whether a button gets this interface. The texts and the state are read from the button at each
 * call; doAction sends the press action to QueuePress and leaves other actions to
 * QAccessibleWidget.
 */
#include "ui/accessible/PressAccessible.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>

#include "ui/accessible/Captions.h"
#include "ui/accessible/QueuedPress.h"

bool PressedLater(const QAbstractButton* button) {
    // A box's own buttons close it and keep Qt's own press.
    if (button->isCheckable() || qobject_cast<const QMainWindow*>(button->window()) == nullptr) {
        return false;
    }
    // A button with a menu opens it when pressed, and a tool button with a default action stands
    // for that action; both are refused here, as is any other kind of button.
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        return push->menu() == nullptr;
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        return tool->menu() == nullptr && tool->defaultAction() == nullptr;
    }
    return false;
}

TPressAccessible::TPressAccessible(QAbstractButton* button)
    : QAccessibleWidget(button, QAccessible::PushButton) {}

QAbstractButton* TPressAccessible::Button() const {
    return static_cast<QAbstractButton*>(widget());
}

QString TPressAccessible::text(QAccessible::Text t) const {
    // A name set on the widget wins over its caption.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return WithoutAccessKeys(Button()->text());
    }
    if (t == QAccessible::Accelerator) {
        return AccessKeyOf(Button()->text());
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

// The press is offered first and just while the button is enabled; the base's own actions follow.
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
    // QueuePress tests this once more, as the button may be disabled before the event runs.
    if (!widget()->isEnabled()) {
        return;
    }
    QueuePress(Button(), &QAbstractButton::click);
}

QStringList TPressAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction() && !Button()->shortcut().isEmpty()) {
        return {Button()->shortcut().toString()};
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
