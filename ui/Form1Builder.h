#pragma once
// Makes the main window from the rows of Form1Layout.h: one maker for each kind of control, the
// menu, the timers, the stacking, the focus chain and the wiring of every event source to its
// handler. It knows the window only as a Qt main window and reaches the form's own members and
// handlers only through the wiring it is handed; when the controls of a panel hidden at load
// are made, it says so through the callback it is handed.

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>

#include "media/AudioDevice.h"
#include "ui/Form1Layout.h"

class QMainWindow;
class QMenuBar;
class QWidget;

// How the builder hands what it makes to the form.
struct TForm1Wiring {
    // Keeps a made control, menu entry or timer where its row's binder puts it.
    std::function<void(TBinder bind, QObject* made)> keep;
    // Runs a handler for an event of `sender`, as every event of the window does.
    std::function<void(const THandlerRef& handler, QObject* sender)> run;
};

class TForm1Builder : public QObject {
    Q_OBJECT

  public:
    // `client` is the window's client area, which holds every control; `today` gives the
    // calendar's day when it is made; the media player takes `audio`. `panelBuilt` is told of
    // each panel hidden at load once its controls are made.
    TForm1Builder(QMainWindow& window, QWidget& client, TForm1Wiring wiring,
                  std::function<void(QWidget* panel)> panelBuilt, std::function<QDate()> today,
                  std::unique_ptr<AudioDevice> audio);
    ~TForm1Builder() override;

    // The controls shown at load, and the frames of the panels hidden at load.
    void CreateControls();
    // The menu bar and its entries, which the window then shows.
    QMenuBar* CreateMenu();
    // The timers, made and then started.
    void CreateTimers();
    // Every menu entry and timer to its handler.
    void WireMenuAndTimers();

    // The controls of a panel hidden at load, made with the fonts of its design when the panel
    // is first shown or when this is called. Does nothing the second time, nor for any other
    // widget.
    void BuildPanel(QWidget* panel);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* CreateControl(const TControlRow& row, QWidget* parent);
    void SetUpControl(const TControlRow& row, QWidget* control, QWidget* parent);
    void ArrangeTabOrder();
    void PutFirstInFocusChain(const QList<QWidget*>& chain);
    void Wire(QObject* source, const THandlerRef& handler);

    QMainWindow& m_window;
    QWidget& m_client;
    TForm1Wiring m_wiring;
    std::function<void(QWidget* panel)> m_panelBuilt;
    std::function<QDate()> m_today;
    std::unique_ptr<AudioDevice> m_audio;
    // The frames of the panels hidden at load whose controls are still to be built, each with
    // its row.
    QHash<QWidget*, const TControlRow*> m_unbuiltPanels;
};
