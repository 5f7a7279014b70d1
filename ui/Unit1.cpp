#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <span>

#include "codepage/TextCodec.h"
#include "media/CueFiles.h"
#include "settings/CalendarFlag.h"
#include "settings/WindowColor.h"
#include "store/InOutError.h"
#include "store/PersonWriter.h"
#include "store/RollbackJournal.h"
#include "ui/About.h"
#include "ui/Artwork.h"
#include "ui/CodePageValidator.h"
#include "ui/ControlMaker.h"
#include "ui/ErrorReport.h"
#include "ui/Fonts.h"
#include "ui/Form1Builder.h"
#include "ui/MessageBoxes.h"
#include "ui/ReadmeText.h"
#include "ui/SystemColors.h"
#include "ui/controls/Bevel.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/ColorDialog.h"
#include "ui/controls/MediaPlayerControl.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/Placement.h"
#include "ui/controls/SimpleComboBox.h"
#include "ui/controls/StatusBar.h"

namespace {

const char* const kExitQuestion = "Esti sigur ca vrei sa parasesti Varnel Quillo 1.0 ?";
const char* const kPartingMessage = "Iti multumesc ca mi-ai folosit programul !";
const char* const kPersonAdded = "Persoana a fost adaugata cu succes in baza de date.";
const char* const kDatabaseFull = "Baza de date este plina: cel mult 500 de persoane.";
const char* const kColorChooserFailed = "Color selection dialog failed to load.";

// The six searches and the full listing. A search is armed by its prompt command, which
// writes its prompt and shows its own Ok button, and runs when that button is pressed; the
// full listing (the last row) has neither and runs at once.
struct SearchRow {
    const char* prompt;
    QPushButton* TForm1::*okButton;
    TSearchField field;
    TMatchRule rule;
    const char* noMatch;
    bool cueOnPanel1;  // whether the cue makes the add panel the player's display
};

const SearchRow kSearches[] = {
    {"Dati numele persoanei cautate: ", &TForm1::Button7, TSearchField::Nume, TMatchRule::Exact,
     "Nici o persoana nu poseda acest nume", true},
    {"Dati prenumele persoanei cautate: ", &TForm1::Button9, TSearchField::Prenume,
     TMatchRule::Exact, "Nici o persoana cu acest prenume", true},
    {"Dati numarul persoanei cautate: ", &TForm1::Button10, TSearchField::Numar, TMatchRule::Exact,
     "Numar inexistent !", true},
    {"Dati mailul persoanei cautate: ", &TForm1::Button11, TSearchField::Mail, TMatchRule::Exact,
     "nici o persoana cu aceste mail", true},
    {"Dati litera: ", &TForm1::Button12, TSearchField::Nume, TMatchRule::FirstLetter,
     "Rezultatul cautarii=mult.vida", true},
    {"Dati prefixul: ", &TForm1::Button13, TSearchField::Numar, TMatchRule::Prefix,
     "Acest prefix nu apare in baza de date.", true},
    {nullptr, nullptr, TSearchField::Nume, TMatchRule::All, "Nici o persoana in baza de date",
     false},
};

constexpr std::size_t kSurnameSearch = 0;
constexpr std::size_t kGivenNameSearch = 1;
constexpr std::size_t kPhoneSearch = 2;
constexpr std::size_t kMailSearch = 3;
constexpr std::size_t kFirstLetterListing = 4;
constexpr std::size_t kPrefixListing = 5;
constexpr std::size_t kFullListing = 6;
constexpr std::size_t kPromptedSearches = kFullListing;

}  // namespace

TForm1::TForm1(TFormServices services)
    : QMainWindow(nullptr),
      m_client(new QWidget(this)),
      m_services(WithRealServices(std::move(services), this)),
      m_files(*m_services.Files),
      m_persons(m_files),
      m_color(kButtonFaceColor),
      m_builder(std::make_unique<TForm1Builder>(
          *this, *m_client, Wiring(), [this](QWidget* panel) { PanelBuilt(panel); },
          [this] { return m_services.Clock().date(); }, std::move(m_services.Audio))) {
    setObjectName("Form1");
    setWindowTitle("Varnel Quillo");
    setWindowIcon(Artwork::WindowIcon());
    setFont(DesignFont("MS Sans Serif", 11));

    m_client->setObjectName("ClientArea");
    SetBackground(m_client, QApplication::palette().color(QPalette::Button));
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    m_builder->CreateControls();
    MainMenu1 = m_builder->CreateMenu();
    ColorDialog1 = new TColorDialog(this);
    ColorDialog1->setObjectName("ColorDialog1");
    ReadTimeFormat();
    m_builder->CreateTimers();
    m_builder->WireMenuAndTimers();

    resize(kClientWidth, kClientHeight + MainMenu1->heightForWidth(kClientWidth));
}

TForm1::~TForm1() = default;

TMediaPlayer& TForm1::Player() const {
    return MediaPlayer1->Player();
}

// The builder keeps each control where the form's table says, and runs the form's handlers
// through the one wrapper every event goes through.
TForm1Wiring TForm1::Wiring() {
    return {.keep = [this](TBinder bind, QObject* made) { bind(*this, made); },
            .run = [this](const THandlerRef& handler,
                          QObject* sender) { Dispatch(handler.handler, sender, handler.name); }};
}

void TForm1::BuildPanel(QWidget* panel) {
    m_builder->BuildPanel(panel);
}

void TForm1::PanelBuilt(QWidget* panel) {
    if (panel == GroupBox1) {
        FitSearchPrompt();
    }
}

// The prompt sits between the caption and the text box, across the box. Where the stand-in face
// is wider than the one the box was designed for, the prompt's letters are narrowed so that the
// longest prompt still fits on its line.
void TForm1::FitSearchPrompt() {
    QFont promptFont = Label9->font();
    const QFontMetrics metrics(promptFont);
    int natural = 0;
    for (const SearchRow& search : std::span(kSearches, kPromptedSearches)) {
        natural = std::max(natural, metrics.horizontalAdvance(search.prompt));
    }
    if (natural > Label9->width()) {
        promptFont.setStretch(std::max(50, Label9->width() * 100 / natural));
    }
    Label9->setFont(promptFont);
}

void TForm1::Dispatch(THandler handler, QObject* sender, const char* name) {
    emit HandlerStarted(QString::fromLatin1(name));
    QString failure;
    try {
        (this->*handler)(sender);
        return;
    } catch (const EInOutError& error) {
        // The line files' messages are plain ASCII.
        failure = QString::fromLatin1(error.what());
    } catch (const std::exception& error) {
        // The sound system's texts, and any other, come in the locale's encoding.
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = "Unknown error";
    }
    // A timer that keeps failing shows one report at a time, not a pile of them.
    const bool fromTimer = qobject_cast<QTimer*>(sender) != nullptr;
    if (fromTimer && m_openTimerReports.contains(sender)) {
        return;
    }
    if (fromTimer) {
        m_openTimerReports.insert(sender);
    }
    m_services.Boxes->ReportError(ErrorReportText(failure));
    m_openTimerReports.remove(sender);
}

void TForm1::PlayCue(std::string_view fileName, QWidget* display) {
    Player().PlayCue(fileName, display);
}

void TForm1::ReadTimeFormat() {
    m_timeFormat = m_services.TimeFormat();
}

bool TForm1::event(QEvent* event) {
    // The first activation is the start-up; later ones (after a modal box, after switching
    // programs) are not.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                Dispatch(&TForm1::init, this, "init");
                m_startedUp = true;
            },
            Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        ReadTimeFormat();
    }
    QMainWindow::changeEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown) {
        return;
    }
    m_shown = true;
    CentreOnScreen(this);
    // The start-up handler runs when the window first takes the keyboard focus. A window
    // manager gives it the focus; without one (a kiosk session, a bare X server) nothing would,
    // so the window asks for it once it is on the screen.
    QMetaObject::invokeMethod(
        this, [this] { activateWindow(); }, Qt::QueuedConnection);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The status bar keeps to the bottom edge of the client area, as wide as it.
    if (watched == m_client && event->type() == QEvent::Resize) {
        StatusBar1->setGeometry(0, m_client->height() - kStatusBarHeight, m_client->width(),
                                kStatusBarHeight);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::SetColor(std::int32_t color) {
    if (color == m_color) {
        return;
    }
    m_color = color;
    SetBackground(m_client, PaintColor(color));
}

// The start-up: the stored settings are applied first, then the opening cue plays.
void TForm1::init(QObject*) {
    SetColor(ReadWindowColor(m_files));
    Calendar1->setVisible(CalendarShownAtStart(ReadCalendarFlag(m_files)));
    PlayCue(kCueMusicaop);
    // A change that a crash stopped is rolled back now, not only at the first command that
    // reads the person files; last, so that a failure to do it leaves the start-up done.
    RecoverAtStart(m_files);
}

void TForm1::Culoarebk1Click(QObject*) {
    ColorDialog1->SetColor(PaintColor(m_color));
    try {
        if (m_services.ColorChooser->Execute(*ColorDialog1, this)) {
            SetColor(RgbValue(ColorDialog1->Color()));
        }
    } catch (...) {
        // The one error a command catches itself: the colour is saved all the same.
        m_services.Boxes->ShowMessage(kColorChooserFailed);
    }
    SaveWindowColor(m_color, m_files);
}

void TForm1::Calendar2Click(QObject*) {
    Calendar1->setVisible(FlipCalendarFlag(m_files) != 0);
}

void TForm1::y(QObject*) {
    const QTime now = m_services.Clock().time();
    StatusBar1->SetPanelText(
        1, QString::fromLocal8Bit(m_timeFormat.Format(now.hour(), now.minute(), now.second())));
}

void TForm1::x(QObject*) {
    PlayCue(kCueFlame8);
}

void TForm1::Timer3Timer(QObject*) {
    PlayCue(kCueFall2);
}

void TForm1::Sterge1Click(QObject*) {
    BuildPanel(panel1);
    label1->show();
    label1->setText(kAddPanelTitle);
    panel1->show();
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        AddCaptions[field]->show();
        AddCaptions[field]->setText(kFieldCaptions[field]);
        AddBoxes[field]->clear();
    }
}

void TForm1::Button1Click(QObject*) {
    std::array<std::string, kFieldCount> fields;
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        fields[field] = TextCodec::StoredText(AddBoxes[field]);
    }
    const TAddResult result = PersonWriter(m_files).Add(fields);
    if (result == TAddResult::DatabaseFull) {
        m_services.Boxes->ShowMessage(kDatabaseFull);
        return;
    }
    panel1->hide();
    m_services.Boxes->ShowMessage(kPersonAdded);
}

void TForm1::Sterge2Click(QObject*) {
    Panel3->show();
    PlayCue(kCueRicochet, panel1);
}

void TForm1::Button3Click(QObject*) {
    Panel3->hide();
    PlayCue(kCueProjctor, panel1);
}

void TForm1::Button4Click(QObject*) {
    PersonWriter(m_files).EraseAll();
    Panel3->hide();
    PlayCue(kCueGlass, panel1);
}

void TForm1::Readme1Click(QObject*) {
    Panel6->show();
}

void TForm1::Button8Click(QObject*) {
    Panel6->hide();
}

void TForm1::Despre1Click(QObject*) {
    PlayCue(kCueRicochet, panel1);
    ShowAboutBox(this);
}

void TForm1::Add1Click(QObject*) {
    PlayCue(kCueMusicacl);
    if (!m_services.Boxes->Confirm(kExitQuestion)) {
        return;
    }
    PlayCue(kCueGlass, panel1);
    m_services.Boxes->Inform(kPartingMessage);
    close();
}

// The search commands: six prompts that arm the search box, six Ok buttons that run the armed
// search, and the full listing.
void TForm1::Nume1Click(QObject*) {
    ArmSearch(kSurnameSearch);
}
void TForm1::Prenume1Click(QObject*) {
    ArmSearch(kGivenNameSearch);
}
void TForm1::Numar1Click(QObject*) {
    ArmSearch(kPhoneSearch);
}
void TForm1::Mail1Click(QObject*) {
    ArmSearch(kMailSearch);
}
void TForm1::Primalitera1Click(QObject*) {
    ArmSearch(kFirstLetterListing);
}
void TForm1::Prefix1Click(QObject*) {
    ArmSearch(kPrefixListing);
}
void TForm1::Button7Click(QObject*) {
    RunSearch(kSurnameSearch);
}
void TForm1::Button9Click(QObject*) {
    RunSearch(kGivenNameSearch);
}
void TForm1::Button10Click(QObject*) {
    RunSearch(kPhoneSearch);
}
void TForm1::Button11Click(QObject*) {
    RunSearch(kMailSearch);
}
void TForm1::Button12Click(QObject*) {
    RunSearch(kFirstLetterListing);
}
void TForm1::Button13Click(QObject*) {
    RunSearch(kPrefixListing);
}
void TForm1::Tot1Click(QObject*) {
    RunSearch(kFullListing);
}

void TForm1::HideSearchOkButtons() {
    for (const SearchRow& search : std::span(kSearches, kPromptedSearches)) {
        // Until the search box is built, its buttons are hidden by being made so.
        if (QPushButton* ok = this->*search.okButton) {
            ok->hide();
        }
    }
}

void TForm1::ArmSearch(std::size_t row) {
    BuildPanel(GroupBox1);
    GroupBox1->show();
    Label9->setText(kSearches[row].prompt);
    // The box is announced by the prompt a sighted user reads above it.
    Edit5->setAccessibleName(QString(kSearches[row].prompt).trimmed());
    HideSearchOkButtons();
    (this->*kSearches[row].okButton)->show();
    Edit5->clear();
}

void TForm1::RunSearch(std::size_t row) {
    const SearchRow& search = kSearches[row];
    PlayCue(kCueGlass, search.cueOnPanel1 ? panel1 : nullptr);
    BuildPanel(Panel5);
    Panel5->show();
    m_persons.LoadDatabase();
    m_results.Clear();
    ComboBox1->SetText(QString());
    ComboBox1->Clear();
    GroupBox1->hide();

    // A search with a prompt is run from its Ok button, in the search box, so the box is built.
    const std::string input =
        search.okButton != nullptr ? TextCodec::StoredText(Edit5) : std::string();
    const std::uint16_t matches = m_results.Scan(m_persons, search.rule, search.field, input);
    // Each match goes on top of the list, so the last one in file order stands first. The
    // entries go in together, so that the list is drawn once, filled.
    QStringList labels;
    labels.reserve(matches);
    for (std::size_t k = matches; k >= 1; --k) {
        labels << TextCodec::ToScreen(EntryLabel(m_results.Slot(k)));
    }
    ComboBox1->InsertItems(0, labels);
    if (matches > 0) {
        ShowResult(m_results.Slot(1));  // the first match in file order, the bottom entry
        return;
    }
    Panel5->hide();
    m_services.Boxes->ShowMessage(search.noMatch);
}

void TForm1::combochange(QObject*) {
    const auto slot = ResultTable::SlotForEntry(ComboBox1->Count(), ComboBox1->ItemIndex());
    if (!slot) {
        // The user's typing selected no entry: the boxes keep the person they show.
        return;
    }
    ShowResult(m_results.Slot(*slot));
}

void TForm1::ShowResult(const TPersonRecord& person) {
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        TextCodec::ShowStored(ResultBoxes[field],
                              FieldOf(person, static_cast<TSearchField>(field)));
    }
}

void TForm1::Button2Click(QObject*) {
    GroupBox1->hide();
    Panel5->hide();
    ComboBox1->SetText(QString());
    ComboBox1->Clear();
    HideSearchOkButtons();
    for (QLineEdit* box : ResultBoxes) {
        box->clear();
    }
}
