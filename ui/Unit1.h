#pragma once
// The main window: every control the user works with at its fixed place, the menu, the tool
// buttons, the status bar with its clock, the calendar, the hidden media player and the three
// timers, all made from the rows of Form1Layout.h (by Form1Build.cpp). Every event handler runs
// through one wrapper that reports what it raises, so no handler catches errors itself. The
// work behind the handlers lives in the plain libraries; the handlers call it and set the
// widgets.

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QSet>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "clock/LongTimeFormat.h"
#include "media/MediaPlayer.h"
#include "search/ResultTable.h"
#include "store/PersonTable.h"
#include "ui/Form1Layout.h"
#include "ui/FormServices.h"
#include "ui/MessageBoxes.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class TBevel;
class TBevelPanel;
class TColorDialog;
class TMediaPlayerControl;
class TMonthCalendar;
class TSimpleComboBox;
class TStatusBar;

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    explicit TForm1(TFormServices services = {});
    ~TForm1() override;

    using THandler = void (TForm1::*)(QObject* Sender);

    // Runs a handler as every event does: an error it raises ends it and is reported.
    void Dispatch(THandler handler, QObject* sender, const char* name);

    // The area under the menu bar, which holds every control of the window.
    QWidget* ClientArea() const { return m_client; }
    TMessageBoxes& MessageBoxes() const { return *m_services.Boxes; }
    TMediaPlayer& Player() const;
    // The matches of the latest search or listing.
    const ResultTable& Results() const { return m_results; }
    // Whether the start-up handler has run (it runs once, when the window first has the focus).
    bool StartedUp() const { return m_startedUp; }
    // The window's colour as it was given, a system colour included; see PaintColor.
    std::int32_t Color() const { return m_color; }
    void SetColor(std::int32_t color);

    // Plays one sound file of the wavfiles folder; `display` is panel1 or not set.
    void PlayCue(std::string_view fileName, QWidget* display = nullptr);

    // Gives a hidden panel (panel1, Panel3, GroupBox1, Panel5) the fonts of its design, which it
    // otherwise gets at its first show; a test that measures a panel's texts before showing it
    // calls this first. Does nothing the second time.
    void ApplyPanelFonts(QWidget* panel);

    // Reads the time settings of the user's locale again, from the services' time format.
    void ReadTimeFormat();

    // The components, under their names.
    TBevel* Bevel1;
    QLabel* Image1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton5, *SpeedButton7,
        *SpeedButton10, *SpeedButton4;
    TStatusBar* StatusBar1;

    // The control groups, one slot for each field of a person in the files' order (surname,
    // given name, phone, mail): the add panel's captions and boxes, the results panel's.
    std::array<QLabel*, kFieldCount> AddCaptions{};
    std::array<QLineEdit*, kFieldCount> AddBoxes{};
    std::array<QLabel*, kFieldCount> ResultCaptions{};
    std::array<QLineEdit*, kFieldCount> ResultBoxes{};

    TBevelPanel* panel1;
    QLabel* label1;
    QLabel *&Label2 = AddCaptions[0], *&Label3 = AddCaptions[1], *&Label4 = AddCaptions[2],
           *&Label5 = AddCaptions[3];
    QLineEdit *&Edit1 = AddBoxes[0], *&Edit2 = AddBoxes[1], *&Edit3 = AddBoxes[2],
              *&Edit4 = AddBoxes[3];
    QPushButton* Button1;

    TBevelPanel* Panel3;
    QLabel* Label7;
    QLabel* Image5;
    QPushButton *Button3, *Button4;
    TBevelPanel* Panel4;
    QLabel* Label8;

    QGroupBox* GroupBox1;
    QLabel* Label9;
    QLabel* Image4;
    QLineEdit* Edit5;
    QPushButton *Button7, *Button9, *Button10, *Button11, *Button12, *Button13;

    TBevelPanel* Panel5;
    QLabel* Label11;
    TSimpleComboBox* ComboBox1;
    TBevelPanel* Panel2;
    QLabel *&Label14 = ResultCaptions[0], *&Label6 = ResultCaptions[1],
           *&Label10 = ResultCaptions[2], *&Label12 = ResultCaptions[3];
    QLabel* Image2;
    QLineEdit *&Edit6 = ResultBoxes[0], *&Edit7 = ResultBoxes[1], *&Edit8 = ResultBoxes[2],
              *&Edit9 = ResultBoxes[3];
    QPushButton* Button2;

    TBevelPanel* Panel6;
    QLabel* Image3;
    QPlainTextEdit* Memo1;
    QPushButton* Button8;

    TMonthCalendar* Calendar1;
    TMediaPlayerControl* MediaPlayer1;

    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction* Add1;
    QMenu* xsdsd1;
    QAction *Sterge1, *Sterge2;
    QMenu* Cauta1;
    QAction *Nume1, *Prenume1, *Numar1, *Mail1;
    QMenu* Afiseaza1;
    QAction *Tot1, *Primalitera1, *Prefix1;
    QMenu* Ajutor1;
    QAction* Culoarebk1;
    QMenu* Vizualizeaza1;
    QAction* Calendar2;
    QMenu* Ajutor2;
    QAction *Despre1, *Readme1;

    TColorDialog* ColorDialog1;
    QTimer *Timer1, *Timer2, *Timer3;

    // The event handlers.
    void init(QObject* Sender);
    void Sterge1Click(QObject* Sender);
    void Sterge2Click(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Nume1Click(QObject* Sender);
    void Prenume1Click(QObject* Sender);
    void Numar1Click(QObject* Sender);
    void Mail1Click(QObject* Sender);
    void Primalitera1Click(QObject* Sender);
    void Prefix1Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button9Click(QObject* Sender);
    void Button10Click(QObject* Sender);
    void Button11Click(QObject* Sender);
    void Button12Click(QObject* Sender);
    void Button13Click(QObject* Sender);
    void Tot1Click(QObject* Sender);
    void combochange(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Readme1Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void Despre1Click(QObject* Sender);
    void Add1Click(QObject* Sender);
    void Culoarebk1Click(QObject* Sender);
    void Calendar2Click(QObject* Sender);
    void y(QObject* Sender);
    void x(QObject* Sender);
    void Timer3Timer(QObject* Sender);

  signals:
    // Raised as each handler starts, with the handler's name; tests watch it.
    void HandlerStarted(const QString& name);

  protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The builders, which make the window from the rows of Form1Layout.h.
    void CreateControls(std::unique_ptr<AudioDevice> audio);
    QWidget* CreateControl(const TControlRow& row, QWidget* parent,
                           std::unique_ptr<AudioDevice>& audio);
    void FitSearchPrompt();
    void DeferFont(QWidget* panel, QWidget* control, const QFont& font);
    static void SetBackground(QWidget* control, const QColor& color);
    void CreateMenu();
    void CreateTimers();
    void ArrangeStacking();
    void ArrangeTabOrder();
    void Wire();

    // The search box armed for one search, and one search or listing run; `row` is the
    // search's row in the window's table of searches.
    void ArmSearch(std::size_t row);
    void RunSearch(std::size_t row);
    void HideSearchOkButtons();
    // Shows one person in the results panel's four boxes.
    void ShowResult(const TPersonRecord& person);

    QWidget* m_client;
    TFormServices m_services;  // the audio device has gone to the media player
    FileSystem& m_files;
    PersonTable m_persons;
    ResultTable m_results;
    std::int32_t m_color;
    TLongTimeFormat m_timeFormat;
    bool m_activated = false;
    bool m_startedUp = false;
    bool m_shown = false;
    QList<QPushButton*> m_searchOkButtons;
    // What each hidden panel still waits for at its first show (ApplyPanelFonts).
    QHash<QWidget*, QList<std::function<void()>>> m_deferredStyles;
    // Timers whose earlier error report is still open, so that their next failures are not
    // piled on top of it.
    QSet<QObject*> m_openTimerReports;
};
