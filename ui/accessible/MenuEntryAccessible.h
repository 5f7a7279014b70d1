#pragma once
// A menu entry of the main window that runs a command (not one that opens a submenu), as a
// screen reader presses it: the press answers at once and the entry is triggered from the event
// loop right after, as TPressAccessible does for the buttons, since the command may open a modal
// box. Choosing the entry in the open menu triggers it at once, as before.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenu;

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

// The menu under which an entry goes through TMenuEntryAccessible: a plain entry of a menu of a
// main window; none for any other.
QMenu* MenuOfEntry(const QAction* action);
