#pragma once
// The buttons and tool buttons of the main window, as a screen reader presses them. Their
// handlers may open a modal box, whose own event loop would hold the reader's call until the box
// closes; so a press through the accessibility action interface answers at once and the click
// runs from the event loop right after, exactly as a click would. A press with the mouse or the
// keyboard runs at once, as before.

#include <QAccessibleWidget>
class QAbstractButton;

class TPressAccessible : public QAccessibleWidget {
  public:
    explicit TPressAccessible(QAbstractButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

  private:
    QAbstractButton* Button() const;
};

// Whether a press of this button goes through TPressAccessible: a plain button of a main window
// (not of a box it opens).
bool PressedLater(const QAbstractButton* button);
