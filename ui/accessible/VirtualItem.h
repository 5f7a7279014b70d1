#pragma once
// A part of a control that is no widget of its own (a panel of the status bar, a day of the
// calendar), as a screen reader sees it: a child of its control's interface with a role, a name
// and a place on the screen. The control's interface makes each part once, on the first query,
// and keeps it for as long as it lives itself, so that a client holding a part's address keeps
// reaching the same part.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

class TVirtualItem : public QAccessibleInterface {
  public:
    TVirtualItem(QWidget* control, int index) : m_control(control), m_index(index) {}

    bool isValid() const override { return !m_control.isNull(); }
    // A part is no object of its own: the control's object stays the control's interface's.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_control ? m_control->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_control);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Nothing a client writes changes a part.
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = m_control == nullptr || !m_control->isVisible();
        state.readOnly = true;
        return state;
    }
    QRect rect() const override {
        if (m_control == nullptr) {
            return {};
        }
        const QRect local = LocalRect();
        return QRect(m_control->mapToGlobal(local.topLeft()), local.size());
    }

  protected:
    QWidget* Control() const { return m_control; }
    int Index() const { return m_index; }
    // The part's rectangle in its control's coordinates.
    virtual QRect LocalRect() const = 0;

  private:
    QPointer<QWidget> m_control;
    int m_index;
};

// The parts of one control, made on demand and registered with Qt's cache of interfaces, which
// hands each its address on the bus; they are let go with the control's interface.
class TVirtualItems {
  public:
    explicit TVirtualItems(std::function<QAccessibleInterface*(int index)> make)
        : m_make(std::move(make)) {}
    TVirtualItems(const TVirtualItems&) = delete;
    TVirtualItems& operator=(const TVirtualItems&) = delete;
    ~TVirtualItems() {
        for (const QAccessible::Id id : m_ids) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }

    QAccessibleInterface* At(int index) const {
        if (index < 0) {
            return nullptr;
        }
        if (static_cast<std::size_t>(index) >= m_ids.size()) {
            m_ids.resize(index + 1, 0);
        }
        if (m_ids[index] == 0) {
            m_ids[index] = QAccessible::registerAccessibleInterface(m_make(index));
        }
        return QAccessible::accessibleInterface(m_ids[index]);
    }

    // The index of a part made here, or -1.
    int IndexOf(const QAccessibleInterface* item) const {
        for (std::size_t k = 0; k < m_ids.size(); ++k) {
            if (m_ids[k] != 0 && QAccessible::accessibleInterface(m_ids[k]) == item) {
                return static_cast<int>(k);
            }
        }
        return -1;
    }

  private:
    std::function<QAccessibleInterface*(int index)> m_make;
    mutable std::vector<QAccessible::Id> m_ids;
};
