/*
 * Joins two kinds of children in one index range: the text panels come first, made on demand
 * through m_panels, and the bar's child widgets follow, shifted by PanelCount(). Counting, lookup
 * by index and the reverse lookup all rely on that same split. A panel stores neither text nor
 * place, but asks the bar at each query.
 */
#include "ui/accessible/StatusBarAccessible.h"

#include "ui/controls/StatusBar.h"

namespace {

// One text panel of the bar, named by its text as the bar shows it now.
class TStatusPanelAccessible : public TVirtualItem {
  public:
    using TVirtualItem::TVirtualItem;

    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString text(QAccessible::Text t) const override {
        // The control pointer turns null once the bar is destroyed, so it is tested before the
        // cast.
        if (t != QAccessible::Name || Control() == nullptr) {
            return {};
        }
        return static_cast<const TStatusBar*>(Control())->PanelText(Index());
    }

  protected:
    QRect LocalRect() const override {
        return static_cast<const TStatusBar*>(Control())->PanelRect(Index());
    }
};

}  // namespace

TStatusBarAccessible::TStatusBarAccessible(TStatusBar* bar)
    : QAccessibleWidget(bar, QAccessible::StatusBar),
      m_panels([bar](int index) { return new TStatusPanelAccessible(bar, index); }) {}

TStatusBar* TStatusBarAccessible::Bar() const {
    return static_cast<TStatusBar*>(widget());
}

int TStatusBarAccessible::childCount() const {
    return Bar()->PanelCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* TStatusBarAccessible::child(int index) const {
    if (index < 0) {
        return nullptr;
    }
    if (index < Bar()->PanelCount()) {
        return m_panels.At(index);
    }
    return QAccessibleWidget::child(index - Bar()->PanelCount());
}

int TStatusBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (const int panel = m_panels.IndexOf(child); panel >= 0) {
        return panel;
    }
    const int widgetChild = QAccessibleWidget::indexOfChild(child);
    // With 2 panels, Qt's widget child 0 becomes 2. A miss must stay -1, as adding the count would
    // turn it into 1, a panel's index.
    return widgetChild < 0 ? -1 : Bar()->PanelCount() + widgetChild;
}

QAccessibleInterface* TStatusBarAccessible::childAt(int x, int y) const {
    if (QAccessibleInterface* grip = QAccessibleWidget::childAt(x, y)) {
        return grip;
    }
    // The query comes in screen coordinates, PanelRect in the bar's.
    const QPoint local = Bar()->mapFromGlobal(QPoint(x, y));
    for (int panel = 0; panel < Bar()->PanelCount(); ++panel) {
        if (Bar()->PanelRect(panel).contains(local)) {
            return m_panels.At(panel);
        }
    }
    return nullptr;
}
