#pragma once
// The buttons, tool buttons and menu entries of the main window, as a screen reader presses
// them. Their handlers may open a modal box, whose own event loop would hold the reader's call
// until the box closes; so a press through the accessibility action interface answers at once
// and the click (or the menu entry's trigger) runs from the event loop right after, exactly as
// a click would. A press with the mouse or the keyboard runs at once, as before.

#include <QAccessibleWidget>
#include <QPointer>

class QAbstractButton;
class QAction;
class QMenu;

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

// A menu entry that runs a command (not one that opens a submenu).
class TMenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TMenuEntryAccessible(QMenu* owner, QAction* action);

    void* interface_cast(QAccessible::InterfaceType t) override;
    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

  private:
    QPointer<QMenu> m_owner;
    QPointer<QAction> m_action;
};

// Whether a press of this button goes through TPressAccessible: a plain button of a main window
// (not of a box it opens). The menu under which an entry goes through TMenuEntryAccessible: a
// plain entry of a menu of a main window; none for any other.
bool PressedLater(const QAbstractButton* button);
QMenu* MenuOfEntry(const QAction* action);
