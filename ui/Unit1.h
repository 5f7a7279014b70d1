#pragma once
// The main window: every control the user works with at its fixed place, the menu, the tool
// buttons, the status bar with its clock, the calendar, the hidden media player and the three
// timers, all made from the rows of Form1Layout.h (by the TForm1Builder). Every event handler runs
// through one wrapper that reports what it raises, so no handler catches errors itself. The
// work behind the handlers lives in the plain libraries; the handlers call it and set the
// widgets.

#include <QMainWindow>
#include <QSet>
#include <array>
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
class TForm1Builder;
struct TForm1Wiring;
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

    // Builds the controls of a panel hidden at load (panel1, Panel3, GroupBox1, Panel5, Panel6)
    // with the fonts of its design, which the window otherwise does at the panel's first show or
    // when a command first reaches into it; until then the members of its controls are empty.
    // A test that reaches into a panel before it has been shown calls this first. Does nothing
    // the second time, nor for any other widget.
    void BuildPanel(QWidget* panel);

    // Reads the time settings of the user's locale again, from the services' time format.
    void ReadTimeFormat();

    // The components, under their names.
    TBevel* Bevel1 = nullptr;
    QLabel* Image1 = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton5 = nullptr, *SpeedButton7 = nullptr, *SpeedButton10 = nullptr,
                *SpeedButton4 = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    // The control groups, one slot for each field of a person in the files' order (surname,
    // given name, phone, mail): the add panel's captions and boxes, the results panel's.
    std::array<QLabel*, kFieldCount> AddCaptions{};
    std::array<QLineEdit*, kFieldCount> AddBoxes{};
    std::array<QLabel*, kFieldCount> ResultCaptions{};
    std::array<QLineEdit*, kFieldCount> ResultBoxes{};

    TBevelPanel* panel1 = nullptr;
    QLabel* label1 = nullptr;
    QLabel *&Label2 = AddCaptions[0], *&Label3 = AddCaptions[1], *&Label4 = AddCaptions[2],
           *&Label5 = AddCaptions[3];
    QLineEdit *&Edit1 = AddBoxes[0], *&Edit2 = AddBoxes[1], *&Edit3 = AddBoxes[2],
              *&Edit4 = AddBoxes[3];
    QPushButton* Button1 = nullptr;

    TBevelPanel* Panel3 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Image5 = nullptr;
    QPushButton *Button3 = nullptr, *Button4 = nullptr;
    TBevelPanel* Panel4 = nullptr;
    QLabel* Label8 = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Image4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPushButton *Button7 = nullptr, *Button9 = nullptr, *Button10 = nullptr, *Button11 = nullptr,
                *Button12 = nullptr, *Button13 = nullptr;

    TBevelPanel* Panel5 = nullptr;
    QLabel* Label11 = nullptr;
    TSimpleComboBox* ComboBox1 = nullptr;
    TBevelPanel* Panel2 = nullptr;
    QLabel *&Label14 = ResultCaptions[0], *&Label6 = ResultCaptions[1],
           *&Label10 = ResultCaptions[2], *&Label12 = ResultCaptions[3];
    QLabel* Image2 = nullptr;
    QLineEdit *&Edit6 = ResultBoxes[0], *&Edit7 = ResultBoxes[1], *&Edit8 = ResultBoxes[2],
              *&Edit9 = ResultBoxes[3];
    QPushButton* Button2 = nullptr;

    TBevelPanel* Panel6 = nullptr;
    QLabel* Image3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button8 = nullptr;

    TMonthCalendar* Calendar1 = nullptr;
    TMediaPlayerControl* MediaPlayer1 = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Add1 = nullptr;
    QMenu* xsdsd1 = nullptr;
    QAction *Sterge1 = nullptr, *Sterge2 = nullptr;
    QMenu* Cauta1 = nullptr;
    QAction *Nume1 = nullptr, *Prenume1 = nullptr, *Numar1 = nullptr, *Mail1 = nullptr;
    QMenu* Afiseaza1 = nullptr;
    QAction *Tot1 = nullptr, *Primalitera1 = nullptr, *Prefix1 = nullptr;
    QMenu* Ajutor1 = nullptr;
    QAction* Culoarebk1 = nullptr;
    QMenu* Vizualizeaza1 = nullptr;
    QAction* Calendar2 = nullptr;
    QMenu* Ajutor2 = nullptr;
    QAction *Despre1 = nullptr, *Readme1 = nullptr;

    TColorDialog* ColorDialog1 = nullptr;
    QTimer *Timer1 = nullptr, *Timer2 = nullptr, *Timer3 = nullptr;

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
    TForm1Wiring Wiring();
    // What a panel hidden at load needs once its controls are made.
    void PanelBuilt(QWidget* panel);
    void FitSearchPrompt();

    // The search box armed for one search, and one search or listing run; `row` is the
    // search's row in the window's table of searches.
    void ArmSearch(std::size_t row);
    void RunSearch(std::size_t row);
    void HideSearchOkButtons();
    // Shows one person in the results panel's four boxes.
    void ShowResult(const TPersonRecord& person);

    QWidget* m_client;
    TFormServices m_services;  // the audio device goes to the media player
    FileSystem& m_files;
    PersonTable m_persons;
    ResultTable m_results;
    std::int32_t m_color;
    TLongTimeFormat m_timeFormat;
    // Makes the window from the rows of Form1Layout.h: the controls that show at load with the
    // window; of a panel hidden at load only the frame, its controls waiting for BuildPanel.
    std::unique_ptr<TForm1Builder> m_builder;
    bool m_activated = false;
    bool m_startedUp = false;
    bool m_shown = false;
    // Timers whose earlier error report is still open, so that their next failures are not
    // piled on top of it.
    QSet<QObject*> m_openTimerReports;
};
