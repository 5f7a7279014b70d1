#include "ui/Form1Builder.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ui/ControlMaker.h"
#include "ui/Form1Layout.h"
#include "ui/controls/Bevel.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/SimpleComboBox.h"

namespace {

// Controls painted on their parent's surface, which lie beneath every windowed sibling.
bool IsPaintedOnParent(const QObject* child) {
    return qobject_cast<const QLabel*>(child) || qobject_cast<const TBevel*>(child) ||
           qobject_cast<const QToolButton*>(child);
}

// The controls a user can reach, with the mouse or the keyboard.
bool IsReachable(TControlKind kind) {
    using enum TControlKind;
    return kind == ToolButton || kind == Edit || kind == ReadOnlyEdit || kind == Button ||
           kind == ComboBox || kind == Memo || kind == Calendar;
}

bool HoldsControls(TControlKind kind) {
    return kind == TControlKind::Panel || kind == TControlKind::GroupBox;
}

// A panel of the window's own that is hidden at load.
bool IsHiddenPanel(const TControlRow& row) {
    return HoldsControls(row.kind) && !row.visible && std::string_view(row.parent) == "Form1";
}

// The rows of the controls that lie in a panel hidden at load, at any depth, by the panel's row:
// its first show builds them. The rows list each control after its parent.
const std::map<const TControlRow*, std::vector<const TControlRow*>>& RowsBuiltLater() {
    static const auto rows = [] {
        std::map<const TControlRow*, std::vector<const TControlRow*>> byPanel;
        std::map<std::string_view, const TControlRow*> panelOf;
        for (const TControlRow& row : Form1Controls()) {
            if (IsHiddenPanel(row)) {
                panelOf.emplace(row.name, &row);
                byPanel[&row];
            } else if (const auto above = panelOf.find(row.parent); above != panelOf.end()) {
                panelOf.emplace(row.name, above->second);
                byPanel[above->second].push_back(&row);
            }
        }
        return byPanel;
    }();
    return rows;
}

bool IsBuiltLater(const TControlRow& row) {
    for (const auto& [panel, rows] : RowsBuiltLater()) {
        if (std::find(rows.begin(), rows.end(), &row) != rows.end()) {
            return true;
        }
    }
    return false;
}

QFont FontOf(const TControlRow& row) {
    return DesignFont(row.font.face, row.font.pixelSize, row.font.style);
}

// Controls drawn on their parent's own surface (labels, pictures, bevels, tool buttons) lie
// beneath every control that is a window of its own (panels, boxes, buttons, lists), whatever
// the order they were made in; among themselves, both kinds keep the order they were made in.
// Lowering the painted ones, last first, does both.
void ArrangeStacking(QWidget* parent) {
    const QObjectList children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (IsPaintedOnParent(*it)) {
            static_cast<QWidget*>(*it)->lower();
        }
    }
}

}  // namespace

TForm1Builder::TForm1Builder(QMainWindow& window, QWidget& client, TForm1Wiring wiring,
                             std::function<void(QWidget* panel)> panelBuilt,
                             std::function<QDate()> today, std::unique_ptr<AudioDevice> audio)
    : m_window(window),
      m_client(client),
      m_wiring(std::move(wiring)),
      m_panelBuilt(std::move(panelBuilt)),
      m_today(std::move(today)),
      m_audio(std::move(audio)) {}

TForm1Builder::~TForm1Builder() = default;

QWidget* TForm1Builder::CreateControl(const TControlRow& row, QWidget* parent) {
    return MakeControl(row, parent, m_today, m_audio);
}

// Everything a row says of its control but its kind: its name, place, font, colours, tooltip,
// what a screen reader calls it, whether it shows, where the window keeps it and its handler.
void TForm1Builder::SetUpControl(const TControlRow& row, QWidget* control, QWidget* parent) {
    control->setObjectName(row.name);
    QPoint origin;
    if (const auto* panel = qobject_cast<const TBevelPanel*>(parent)) {
        origin = panel->ClientOrigin();
    }
    control->setGeometry(
        QRect(origin + QPoint(row.place.x, row.place.y), QSize(row.place.width, row.place.height)));
    // A panel hidden at load gets its own font with its controls (BuildPanel).
    if (row.font.face != nullptr && !IsHiddenPanel(row)) {
        control->setFont(FontOf(row));
    }
    if (IsSet(row.textColor) && row.kind != TControlKind::Memo) {
        SetTextColor(control, ColorOf(row.textColor));
    }
    if (IsSet(row.background) &&
        (row.kind == TControlKind::Label || row.kind == TControlKind::GroupBox)) {
        SetBackground(control, ColorOf(row.background));
    }
    if (row.hint != nullptr) {
        control->setToolTip(row.hint);
    }
    if (IsReachable(row.kind) || row.accessibleName != nullptr) {
        control->setAccessibleName(AccessibleNameOf(row));
    }
    if (row.accessibleDescription != nullptr) {
        control->setAccessibleDescription(row.accessibleDescription);
    }
    if (auto* panel = qobject_cast<TBevelPanel*>(control)) {
        panel->SetAlert(row.alert);
    }
    if (!row.visible) {
        control->hide();
    }
    m_wiring.keep(row.bind, control);
    if (row.handler.handler != nullptr) {
        Wire(control, row.handler);
    }
}

// The controls shown at load, and the frames of the panels hidden at load.
void TForm1Builder::CreateControls() {
    std::map<std::string, QWidget*, std::less<>> built = {{"Form1", &m_client}};
    for (const TControlRow& row : Form1Controls()) {
        if (IsBuiltLater(row)) {
            continue;
        }
        QWidget* parent = built.at(row.parent);
        QWidget* control = CreateControl(row, parent);
        SetUpControl(row, control, parent);
        built.emplace(row.name, control);
        if (IsHiddenPanel(row)) {
            m_unbuiltPanels.insert(control, &row);
            // Its first show builds its controls.
            control->installEventFilter(this);
        }
    }
    ArrangeStacking(&m_client);
    ArrangeTabOrder();
}

// The controls of a panel hidden at load take millions of instructions to make (a text box
// lays out its text in its font as it is made) and memory to hold, and the panel's faces and
// sizes are used by nothing shown at start-up; so they are made when the panel is first shown
// or a command first reaches into it.
void TForm1Builder::BuildPanel(QWidget* panel) {
    const auto waiting = m_unbuiltPanels.constFind(panel);
    if (waiting == m_unbuiltPanels.constEnd()) {
        return;
    }
    const TControlRow& panelRow = *waiting.value();
    m_unbuiltPanels.erase(waiting);
    panel->removeEventFilter(this);
    if (panelRow.font.face != nullptr) {
        panel->setFont(FontOf(panelRow));
    }

    std::map<std::string, QWidget*, std::less<>> built = {{panelRow.name, panel}};
    QList<QWidget*> holders = {panel};
    QList<QWidget*> shownWithPanel;
    for (const TControlRow* later : RowsBuiltLater().at(&panelRow)) {
        const TControlRow& row = *later;
        QWidget* parent = built.at(row.parent);
        QWidget* control = CreateControl(row, parent);
        SetUpControl(row, control, parent);
        built.emplace(row.name, control);
        if (HoldsControls(row.kind)) {
            holders.append(control);
        }
        if (parent == panel && row.visible) {
            shownWithPanel.append(control);
        }
    }
    for (QWidget* holder : holders) {
        ArrangeStacking(holder);
    }
    ArrangeTabOrder();
    m_panelBuilt(panel);
    // Made while the panel is being shown, its controls are not shown with it by Qt.
    if (panel->isVisible()) {
        for (QWidget* control : shownWithPanel) {
            control->show();
        }
    }
}

QMenuBar* TForm1Builder::CreateMenu() {
    auto* bar = new QMenuBar(&m_window);
    bar->setObjectName("MainMenu1");
    bar->setFont(QApplication::font("QMenuBar"));
    m_window.setMenuBar(bar);

    std::map<std::string, QWidget*, std::less<>> menus = {{"MainMenu1", bar}};
    for (const TMenuRow& row : Form1Menu()) {
        QWidget* parent = menus.at(row.parent);
        QObject* item = nullptr;
        if (row.handler.handler == nullptr) {
            auto* menu = new QMenu(row.caption, parent);
            if (auto* bar = qobject_cast<QMenuBar*>(parent)) {
                bar->addMenu(menu);
            } else {
                qobject_cast<QMenu*>(parent)->addMenu(menu);
            }
            menus.emplace(row.name, menu);
            item = menu;
        } else {
            item = qobject_cast<QMenu*>(parent)->addAction(row.caption);
        }
        item->setObjectName(row.name);
        m_wiring.keep(row.bind, item);
    }
    return bar;
}

void TForm1Builder::CreateTimers() {
    QList<QTimer*> made;
    for (const TTimerRow& row : Form1Timers()) {
        auto* timer = new QTimer(&m_window);
        timer->setObjectName(row.name);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(row.interval);
        m_wiring.keep(row.bind, timer);
        made.append(timer);
    }
    for (QTimer* timer : made) {
        timer->start();
    }
}

// The focus moves through the controls by their tab positions, among those built so far, and
// the first of them follows the window itself in the chain, as when every control is made at
// once: a Tab pressed where nothing has the focus, or a window activated without a focused
// control, goes to the first control shown in tab order.
void TForm1Builder::ArrangeTabOrder() {
    std::map<int, QWidget*> byTab;
    for (const TControlRow& row : Form1Controls()) {
        if (row.tab > 0) {
            if (auto* control = m_window.findChild<QWidget*>(row.name)) {
                byTab.emplace(row.tab, control);
            }
        }
    }
    QList<QWidget*> chain;
    for (const auto& [position, control] : byTab) {
        chain.append(control);
    }
    if (chain.isEmpty()) {
        return;
    }
    PutFirstInFocusChain(chain);
    for (qsizetype k = 1; k < chain.size(); ++k) {
        QWidget::setTabOrder(chain[k - 1], chain[k]);
    }
}

// Qt puts a control made later at the end of the chain, just before the window, and leaves a
// pair alone that meets across the window (the last control and the first); so the controls
// ahead of the first one are moved behind it one by one, after the first one has been moved off
// the end where it was there.
void TForm1Builder::PutFirstInFocusChain(const QList<QWidget*>& chain) {
    QWidget* window = &m_window;
    const auto aheadOfAll = [window, &chain] {
        for (QWidget* at = window->nextInFocusChain(); at != window; at = at->nextInFocusChain()) {
            if (chain.contains(at)) {
                return at;
            }
        }
        return static_cast<QWidget*>(nullptr);
    };
    const auto behindAll = [window, &chain] {
        for (QWidget* at = window->previousInFocusChain(); at != window;
             at = at->previousInFocusChain()) {
            if (chain.contains(at)) {
                return at;
            }
        }
        return static_cast<QWidget*>(nullptr);
    };
    QWidget* first = chain.front();
    if (behindAll() == first && aheadOfAll() != first) {
        QWidget::setTabOrder(aheadOfAll(), first);
    }
    QWidget* previous = first;
    for (qsizetype moved = 0; moved < chain.size(); ++moved) {
        QWidget* ahead = aheadOfAll();
        if (ahead == first || ahead == nullptr) {
            return;
        }
        QWidget::setTabOrder(previous, ahead);
        previous = ahead;
    }
}

void TForm1Builder::Wire(QObject* source, const THandlerRef& handler) {
    // The window is the connections' context, so that none outlives it.
    auto run = [run = m_wiring.run, source, handler] { run(handler, source); };
    QObject* window = &m_window;
    if (auto* item = qobject_cast<QAction*>(source)) {
        connect(item, &QAction::triggered, window, run);
    } else if (auto* button = qobject_cast<QAbstractButton*>(source)) {
        connect(button, &QAbstractButton::clicked, window, run);
    } else if (auto* timer = qobject_cast<QTimer*>(source)) {
        connect(timer, &QTimer::timeout, window, run);
    } else if (auto* combo = qobject_cast<TSimpleComboBox*>(source)) {
        connect(combo, &TSimpleComboBox::Change, window, run);
    }
}

void TForm1Builder::WireMenuAndTimers() {
    for (const TMenuRow& row : Form1Menu()) {
        if (row.handler.handler != nullptr) {
            Wire(m_window.findChild<QAction*>(row.name), row.handler);
        }
    }
    for (const TTimerRow& row : Form1Timers()) {
        Wire(m_window.findChild<QTimer*>(row.name), row.handler);
    }
}

bool TForm1Builder::eventFilter(QObject* watched, QEvent* event) {
    // A panel hidden at load is built when it is first shown.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        BuildPanel(static_cast<QWidget*>(watched));
    }
    return QObject::eventFilter(watched, event);
}
