#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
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
#include <limits>

#include "About.h"
#include "AppTitle.h"
#include "Artwork.h"
#include "Bevel.h"
#include "BevelPanel.h"
#include "CalendarFlag.h"
#include "CodePageValidator.h"
#include "ColorDialog.h"
#include "CueFiles.h"
#include "Fonts.h"
#include "InOutError.h"
#include "MediaPlayerControl.h"
#include "MessageBoxes.h"
#include "MonthCalendar.h"
#include "PersonWriter.h"
#include "Placement.h"
#include "ReadmeText.h"
#include "RollbackJournal.h"
#include "SdlAudioDevice.h"
#include "SimpleComboBox.h"
#include "StatusBar.h"
#include "SystemColors.h"
#include "TextCodec.h"
#include "WindowColor.h"

namespace {

constexpr int kClientWidth = 770;
constexpr int kClientHeight = 541;
constexpr int kStatusBarHeight = 34;

// The colours of the standard 16-colour palette the windows were designed with.
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kFuchsia(0xFF, 0x00, 0xFF);
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kYellow(0xFF, 0xFF, 0x00);

// The captions of the four fields, on the add panel and on the results panel alike.
const char* const kFieldCaptions[] = {"Nume", "Prenume", "Numar", "Mail"};

const char* const kAddPanelTitle = "Adauga o persoana in baza da date.";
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
    const char* okName;
    TForm1::THandler run;
    const char* runName;
    TSearchField field;
    TMatchRule rule;
    const char* noMatch;
    bool cueOnPanel1;  // whether the cue makes the add panel the player's display
};

const SearchRow kSearches[] = {
    {"Dati numele persoanei cautate: ", &TForm1::Button7, "Button7", &TForm1::Button7Click,
     "Button7Click", TSearchField::Nume, TMatchRule::Exact, "Nici o persoana nu poseda acest nume",
     true},
    {"Dati prenumele persoanei cautate: ", &TForm1::Button9, "Button9", &TForm1::Button9Click,
     "Button9Click", TSearchField::Prenume, TMatchRule::Exact, "Nici o persoana cu acest prenume",
     true},
    {"Dati numarul persoanei cautate: ", &TForm1::Button10, "Button10", &TForm1::Button10Click,
     "Button10Click", TSearchField::Numar, TMatchRule::Exact, "Numar inexistent !", true},
    {"Dati mailul persoanei cautate: ", &TForm1::Button11, "Button11", &TForm1::Button11Click,
     "Button11Click", TSearchField::Mail, TMatchRule::Exact, "nici o persoana cu aceste mail",
     true},
    {"Dati litera: ", &TForm1::Button12, "Button12", &TForm1::Button12Click, "Button12Click",
     TSearchField::Nume, TMatchRule::FirstLetter, "Rezultatul cautarii=mult.vida", true},
    {"Dati prefixul: ", &TForm1::Button13, "Button13", &TForm1::Button13Click, "Button13Click",
     TSearchField::Numar, TMatchRule::Prefix, "Acest prefix nu apare in baza de date.", true},
    {nullptr, nullptr, nullptr, nullptr, nullptr, TSearchField::Nume, TMatchRule::All,
     "Nici o persoana in baza de date", false},
};

constexpr std::size_t kSurnameSearch = 0;
constexpr std::size_t kGivenNameSearch = 1;
constexpr std::size_t kPhoneSearch = 2;
constexpr std::size_t kMailSearch = 3;
constexpr std::size_t kFirstLetterListing = 4;
constexpr std::size_t kPrefixListing = 5;
constexpr std::size_t kFullListing = 6;
constexpr std::size_t kPromptedSearches = kFullListing;

QColor SystemColor(QPalette::ColorRole role) {
    return QApplication::palette().color(role);
}

// Places are given in the parent's client area, which for a panel with a sunken edge lies
// inside that edge.
template <typename T>
T* Place(QWidget* parent, const char* name, int x, int y, int width, int height) {
    auto* control = new T(parent);
    control->setObjectName(name);
    QPoint origin;
    if (const auto* panel = qobject_cast<const TBevelPanel*>(parent)) {
        origin = panel->ClientOrigin();
    }
    control->setGeometry(QRect(origin + QPoint(x, y), QSize(width, height)));
    return control;
}

// The text colour of a control and its children, for every role text is drawn in.
void SetTextColor(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, color);
    }
    control->setPalette(palette);
}

void SetBackground(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, color);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, int width, int height,
                  const QString& text) {
    auto* label = Place<QLabel>(parent, name, x, y, width, height);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A picture control takes the size of its picture.
QLabel* MakePicture(QWidget* parent, const char* name, int x, int y, const QPixmap& picture) {
    auto* label = Place<QLabel>(parent, name, x, y, picture.width(), picture.height());
    label->setPixmap(picture);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int width, int height,
                    bool readOnly = false) {
    auto* edit = Place<QLineEdit>(parent, name, x, y, width, height);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new TCodePageValidator(edit));
    edit->setReadOnly(readOnly);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int x, int y, int width, int height,
                        const QString& caption) {
    auto* button = Place<QPushButton>(parent, name, x, y, width, height);
    button->setText(caption);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The look of a panel: its bevels, the gap between them, the sunken edge and its colour.
// Every panel's outer bevel is raised.
struct PanelLook {
    int bevelWidth;
    TBevelCut inner = TBevelCut::None;
    int borderWidth = 0;
    bool sunkenEdge = false;
    QColor color;
};

TBevelPanel* MakePanel(QWidget* parent, const char* name, int x, int y, int width, int height,
                       const PanelLook& look) {
    auto* panel = Place<TBevelPanel>(parent, name, x, y, width, height);
    panel->SetBevelOuter(TBevelCut::Raised);
    panel->SetBevelInner(look.inner);
    panel->SetBevelWidth(look.bevelWidth);
    panel->SetBorderWidth(look.borderWidth);
    panel->SetSunkenEdge(look.sunkenEdge);
    panel->SetColor(look.color);
    return panel;
}

// The four captions "Nume", "Prenume", "Numar" and "Mail" of a panel: the first shows its
// parent's colour, the other three paint white.
void StyleFieldLabels(std::initializer_list<QLabel*> labels) {
    bool first = true;
    for (QLabel* label : labels) {
        label->setFont(DesignFont("MS Sans Serif", 16, TFontStyle::Bold));
        SetTextColor(label, kRed);
        if (first) {
            label->setWordWrap(true);
        } else {
            SetBackground(label, kWhite);
        }
        first = false;
    }
}

// Controls painted on their parent's surface, which lie beneath every windowed sibling.
bool IsPaintedOnParent(const QObject* child) {
    return qobject_cast<const QLabel*>(child) || qobject_cast<const TBevel*>(child) ||
           qobject_cast<const QToolButton*>(child);
}

struct WiringRow {
    const char* source;
    TForm1::THandler handler;
    const char* name;
};

// Every event source of the window and the handler it runs; the search box's Ok buttons are
// wired from the table of searches.
const WiringRow kWiring[] = {
    {"Sterge1", &TForm1::Sterge1Click, "Sterge1Click"},
    {"SpeedButton1", &TForm1::Sterge1Click, "Sterge1Click"},
    {"Sterge2", &TForm1::Sterge2Click, "Sterge2Click"},
    {"SpeedButton2", &TForm1::Sterge2Click, "Sterge2Click"},
    {"Button1", &TForm1::Button1Click, "Button1Click"},
    {"Button3", &TForm1::Button3Click, "Button3Click"},
    {"Button4", &TForm1::Button4Click, "Button4Click"},
    {"Nume1", &TForm1::Nume1Click, "Nume1Click"},
    {"SpeedButton3", &TForm1::Nume1Click, "Nume1Click"},
    {"Prenume1", &TForm1::Prenume1Click, "Prenume1Click"},
    {"SpeedButton5", &TForm1::Prenume1Click, "Prenume1Click"},
    {"Numar1", &TForm1::Numar1Click, "Numar1Click"},
    {"Mail1", &TForm1::Mail1Click, "Mail1Click"},
    {"Primalitera1", &TForm1::Primalitera1Click, "Primalitera1Click"},
    {"Prefix1", &TForm1::Prefix1Click, "Prefix1Click"},
    {"Tot1", &TForm1::Tot1Click, "Tot1Click"},
    {"SpeedButton7", &TForm1::Tot1Click, "Tot1Click"},
    {"ComboBox1", &TForm1::combochange, "combochange"},
    {"Button2", &TForm1::Button2Click, "Button2Click"},
    {"Readme1", &TForm1::Readme1Click, "Readme1Click"},
    {"Button8", &TForm1::Button8Click, "Button8Click"},
    {"Despre1", &TForm1::Despre1Click, "Despre1Click"},
    {"Add1", &TForm1::Add1Click, "Add1Click"},
    {"SpeedButton4", &TForm1::Add1Click, "Add1Click"},
    {"Culoarebk1", &TForm1::Culoarebk1Click, "Culoarebk1Click"},
    {"Calendar2", &TForm1::Calendar2Click, "Calendar2Click"},
    {"SpeedButton10", &TForm1::Calendar2Click, "Calendar2Click"},
    {"Timer1", &TForm1::y, "y"},
    {"Timer2", &TForm1::x, "x"},
    {"Timer3", &TForm1::Timer3Timer, "Timer3Timer"},
};

struct ToolButtonRow {
    QToolButton* TForm1::*member;
    const char* name;
    int x;
    QPixmap (*image)();
    const char* hint;
};

const ToolButtonRow kToolButtons[] = {
    {&TForm1::SpeedButton1, "SpeedButton1", 8, Artwork::AddNumberGlyph,
     "Adauga un numar in baza de date"},
    {&TForm1::SpeedButton2, "SpeedButton2", 32, Artwork::EraseDatabaseGlyph, "Sterge baza de date"},
    {&TForm1::SpeedButton3, "SpeedButton3", 64, Artwork::SearchSurnameGlyph, "Cauta nume"},
    {&TForm1::SpeedButton5, "SpeedButton5", 88, Artwork::SearchGivenNameGlyph, "Cauta prenume"},
    {&TForm1::SpeedButton7, "SpeedButton7", 120, Artwork::ShowDatabaseGlyph,
     "Afiseaza baza de date"},
    {&TForm1::SpeedButton10, "SpeedButton10", 144, Artwork::ShowCalendarGlyph,
     "Vizualizeaza calendar"},
    {&TForm1::SpeedButton4, "SpeedButton4", 176, Artwork::ExitGlyph, "Iesi din program"},
};

}  // namespace

TForm1::TForm1(TFormServices services)
    : QMainWindow(nullptr),
      m_client(new QWidget(this)),
      m_boxes(std::move(services.Boxes)),
      m_colorChooser(std::move(services.ColorChooser)),
      m_timeFormatSource(std::move(services.TimeFormat)),
      m_files(services.Files != nullptr ? *services.Files : FileSystem::Default()),
      m_persons(m_files),
      m_color(kButtonFaceColor) {
    // The real services, wherever a test has not handed in its own.
    if (!m_boxes) {
        m_boxes = std::make_unique<TQtMessageBoxes>(this);
    }
    if (!m_colorChooser) {
        m_colorChooser = std::make_unique<TQtColorChooser>();
    }
    if (!m_timeFormatSource) {
        m_timeFormatSource = &TLongTimeFormat::FromLocale;
    }
    std::unique_ptr<AudioDevice> audio = std::move(services.Audio);
    if (!audio) {
        audio = std::make_unique<SdlAudioDevice>();
    }
    setObjectName("Form1");
    setWindowTitle("Varnel Quillo");
    setWindowIcon(Artwork::WindowIcon());
    setFont(DesignFont("MS Sans Serif", 11));

    m_client->setObjectName("ClientArea");
    SetBackground(m_client, SystemColor(QPalette::Button));
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    CreateControls();
    MediaPlayer1 = new TMediaPlayerControl(m_client, std::move(audio));
    MediaPlayer1->setObjectName("MediaPlayer1");
    MediaPlayer1->setGeometry(16, 272, 253, 41);
    MediaPlayer1->hide();
    CreateMenu();
    ColorDialog1 = new TColorDialog(this);
    ColorDialog1->setObjectName("ColorDialog1");
    ArrangeStacking();
    ArrangeTabOrder();
    ReadTimeFormat();
    CreateTimers();
    Wire();

    resize(kClientWidth, kClientHeight + MainMenu1->heightForWidth(kClientWidth));
}

TForm1::~TForm1() = default;

TMediaPlayer& TForm1::Player() const {
    return MediaPlayer1->Player();
}

void TForm1::CreateControls() {
    Bevel1 = Place<TBevel>(m_client, "Bevel1", 0, 8, 769, 497);
    Bevel1->SetShape(TBevelShape::Box);
    Bevel1->SetStyle(TBevelStyle::Lowered);
    Image1 = MakePicture(m_client, "Image1", 0, 416, Artwork::MainPicture());

    for (const ToolButtonRow& row : kToolButtons) {
        auto* button = Place<QToolButton>(m_client, row.name, row.x, 16, 25, 25);
        const QPixmap image = row.image();
        button->setIcon(image);
        button->setIconSize(image.size());
        button->setToolTip(row.hint);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        this->*row.member = button;
    }

    StatusBar1 = new TStatusBar(m_client, {500, 110});
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->SetPanelText(2, "Quillo 1.0");
    StatusBar1->setGeometry(0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight);

    CreateAddPanel();
    CreateErasePanel();
    CreateSearchBox();
    CreateResultsPanel();
    CreateReadmePanel();

    Calendar1 = Place<TMonthCalendar>(m_client, "Calendar1", 576, 8, 185, 225);
    Calendar1->setToolTip("Calendar");
    Calendar1->setFocusPolicy(Qt::StrongFocus);
    Calendar1->SetColor(QColor(0x80, 0x00, 0x00));
}

void TForm1::CreateAddPanel() {
    panel1 = MakePanel(m_client, "panel1", 184, 64, 353, 313,
                       {.bevelWidth = 5, .borderWidth = 1, .sunkenEdge = true, .color = kBlue});
    panel1->setFont(DesignFont("MS Sans Serif", 16, TFontStyle::Bold));
    panel1->hide();

    label1 = MakeLabel(panel1, "label1", 8, 8, 331, 19, "");
    label1->setFont(DesignFont("Swis721 LtEx BT", 16, TFontStyle::Bold));
    SetTextColor(label1, kAqua);
    Label2 = MakeLabel(panel1, "Label2", 16, 48, 49, 20, kFieldCaptions[0]);
    Label3 = MakeLabel(panel1, "Label3", 16, 96, 75, 20, kFieldCaptions[1]);
    Label4 = MakeLabel(panel1, "Label4", 16, 144, 56, 20, kFieldCaptions[2]);
    Label5 = MakeLabel(panel1, "Label5", 16, 192, 36, 20, kFieldCaptions[3]);
    StyleFieldLabels({Label2, Label3, Label4, Label5});
    Label4->hide();
    Label5->hide();

    Edit1 = MakeEdit(panel1, "Edit1", 144, 48, 129, 28);
    Edit2 = MakeEdit(panel1, "Edit2", 144, 96, 129, 28);
    Edit3 = MakeEdit(panel1, "Edit3", 144, 144, 129, 28);
    Edit4 = MakeEdit(panel1, "Edit4", 144, 192, 129, 28);
    Button1 = MakeButton(panel1, "Button1", 168, 240, 65, 49, "Ok");
}

void TForm1::CreateErasePanel() {
    Panel3 =
        MakePanel(m_client, "Panel3", 192, 144, 377, 145, {.bevelWidth = 1, .color = kFuchsia});
    Panel3->setFont(DesignFont("MS Sans Serif", 16, TFontStyle::Bold));
    Panel3->hide();

    Label7 = MakeLabel(Panel3, "Label7", 40, 32, 297, 31, "Sigur vrei sa stergi baza de date ?");
    Label7->setFont(DesignFont("Times New Roman Special G1", 21, TFontStyle::Bold));
    SetTextColor(Label7, kTeal);
    SetBackground(Label7, kLime);
    Image5 = MakePicture(Panel3, "Image5", 272, 88, Artwork::ErasePicture());
    Button3 = MakeButton(Panel3, "Button3", 152, 72, 49, 41, "Nu");
    Button4 = MakeButton(Panel3, "Button4", 104, 72, 49, 41, "Da");
    for (QPushButton* button : {Button3, Button4}) {
        button->setFont(DesignFont("MS Sans Serif", 19, TFontStyle::Bold));
    }

    Panel4 = MakePanel(Panel3, "Panel4", 0, -8, 377, 33, {.bevelWidth = 1, .color = kBlue});
    Label8 = MakeLabel(Panel4, "Label8", 16, 8, 58, 16, "Atentie!");
    Label8->setFont(DesignFont("PanRoman", 16, TFontStyle::Bold));
    SetTextColor(Label8, kYellow);
    SetBackground(Label8, kBlue);
}

void TForm1::CreateSearchBox() {
    GroupBox1 = Place<QGroupBox>(m_client, "GroupBox1", 224, 128, 337, 169);
    GroupBox1->setTitle("Cauta persoana");
    SetBackground(GroupBox1, kRed);
    QFont boxFont = DesignFont("ScriptC", 24, TFontStyle::Bold);
    GroupBox1->setFont(boxFont);
    SetTextColor(GroupBox1, kBlue);
    GroupBox1->hide();

    // The prompt sits between the caption and the text box, across the box. Where the stand-in
    // face is wider than the one the box was designed for, the prompt's letters are narrowed
    // so that the longest prompt still fits on its line.
    constexpr int promptWidth = 321;
    const QFontMetrics metrics(boxFont);
    int natural = 0;
    for (std::size_t row = 0; row < kPromptedSearches; ++row) {
        natural = std::max(natural, metrics.horizontalAdvance(kSearches[row].prompt));
    }
    QFont promptFont = boxFont;
    if (natural > promptWidth) {
        promptFont.setStretch(std::max(50, promptWidth * 100 / natural));
    }
    Label9 = MakeLabel(GroupBox1, "Label9", 8, 28, promptWidth, 34, "");
    Label9->setFont(promptFont);
    SetBackground(Label9, kRed);
    Image4 = MakePicture(GroupBox1, "Image4", 248, 56, Artwork::SearchPicture());
    Edit5 = MakeEdit(GroupBox1, "Edit5", 64, 64, 129, 46);
    // The six Ok buttons lie on top of one another; the armed search shows its own.
    for (std::size_t row = 0; row < kPromptedSearches; ++row) {
        QPushButton* ok = MakeButton(GroupBox1, kSearches[row].okName, 216, 112, 49, 33, "Ok");
        ok->hide();
        this->*kSearches[row].okButton = ok;
        m_searchOkButtons.append(ok);
    }
}

void TForm1::CreateResultsPanel() {
    Panel5 = MakePanel(m_client, "Panel5", 144, 96, 465, 345,
                       {.bevelWidth = 5,
                        .inner = TBevelCut::Lowered,
                        .borderWidth = 3,
                        .sunkenEdge = true,
                        .color = SystemColor(QPalette::Highlight)});
    Panel5->setFont(DesignFont("MS Sans Serif", 16, TFontStyle::Bold));
    Panel5->hide();

    Label11 = MakeLabel(Panel5, "Label11", 24, 16, 192, 22, "Rezultatele cautarii...");
    Label11->setFont(DesignFont("Simplex", 16, TFontStyle::Italic));
    SetTextColor(Label11, kLime);
    ComboBox1 = Place<TSimpleComboBox>(Panel5, "ComboBox1", 24, 72, 169, 209);
    ComboBox1->SetColor(kAqua);
    ComboBox1->lineEdit()->setValidator(new TCodePageValidator(ComboBox1->lineEdit()));

    Panel2 = MakePanel(Panel5, "Panel2", 208, 72, 225, 209, {.bevelWidth = 1, .color = kYellow});
    Label14 = MakeLabel(Panel2, "Label14", 16, 32, 49, 20, kFieldCaptions[0]);
    Label6 = MakeLabel(Panel2, "Label6", 16, 72, 75, 20, kFieldCaptions[1]);
    Label10 = MakeLabel(Panel2, "Label10", 16, 112, 56, 20, kFieldCaptions[2]);
    Label12 = MakeLabel(Panel2, "Label12", 16, 157, 36, 20, kFieldCaptions[3]);
    StyleFieldLabels({Label14, Label6, Label10, Label12});
    Image2 = MakePicture(Panel2, "Image2", 80, 176, Artwork::ResultsIcon());
    Edit6 = MakeEdit(Panel2, "Edit6", 112, 24, 97, 28, true);
    Edit7 = MakeEdit(Panel2, "Edit7", 112, 64, 97, 28, true);
    Edit8 = MakeEdit(Panel2, "Edit8", 112, 104, 97, 28, true);
    Edit9 = MakeEdit(Panel2, "Edit9", 112, 144, 97, 28, true);

    Button2 = MakeButton(Panel5, "Button2", 368, 288, 41, 33, "Ok");
}

void TForm1::CreateReadmePanel() {
    Panel6 = MakePanel(m_client, "Panel6", 168, 48, 497, 417,
                       {.bevelWidth = 7, .sunkenEdge = true, .color = kBlue});
    Panel6->hide();

    Image3 = MakePicture(Panel6, "Image3", 224, 352, Artwork::ReadmePicture());
    Memo1 = Place<QPlainTextEdit>(Panel6, "Memo1", 24, 32, 449, 297);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, kWhite);
    memoPalette.setColor(QPalette::Text, SystemColor(QPalette::WindowText));
    Memo1->setPalette(memoPalette);
    Memo1->setPlainText(ReadmeLines().join('\n'));
    Button8 = MakeButton(Panel6, "Button8", 400, 352, 41, 33, "Ok");
}

void TForm1::CreateMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    MainMenu1->setFont(QApplication::font("QMenuBar"));
    setMenuBar(MainMenu1);

    auto menu = [](QWidget* parent, const char* name, const QString& caption) {
        auto* item = new QMenu(caption, parent);
        item->setObjectName(name);
        if (auto* bar = qobject_cast<QMenuBar*>(parent)) {
            bar->addMenu(item);
        } else {
            qobject_cast<QMenu*>(parent)->addMenu(item);
        }
        return item;
    };
    auto action = [](QMenu* parent, const char* name, const QString& caption) {
        QAction* item = parent->addAction(caption);
        item->setObjectName(name);
        return item;
    };

    File1 = menu(MainMenu1, "File1", "&Fisier");
    Add1 = action(File1, "Add1", "&Iesi");
    xsdsd1 = menu(MainMenu1, "xsdsd1", "&Prelucreaza");
    Sterge1 = action(xsdsd1, "Sterge1", "Adau&ga");
    Sterge2 = action(xsdsd1, "Sterge2", "&Sterge");
    Cauta1 = menu(MainMenu1, "Cauta1", "&Cauta");
    Nume1 = action(Cauta1, "Nume1", "&Nume");
    Prenume1 = action(Cauta1, "Prenume1", "&Prenume");
    Numar1 = action(Cauta1, "Numar1", "N&umar");
    Mail1 = action(Cauta1, "Mail1", "&Mail");
    Afiseaza1 = menu(MainMenu1, "Afiseaza1", "&Afiseaza");
    Tot1 = action(Afiseaza1, "Tot1", "&Tot");
    Primalitera1 = action(Afiseaza1, "Primalitera1", "P&rima litera");
    Prefix1 = action(Afiseaza1, "Prefix1", "Pr&efix");
    Ajutor1 = menu(MainMenu1, "Ajutor1", "&Optiuni");
    Culoarebk1 = action(Ajutor1, "Culoarebk1", "Cu&loare fundal");
    Vizualizeaza1 = menu(Ajutor1, "Vizualizeaza1", "&Vizualizeaza");
    Calendar2 = action(Vizualizeaza1, "Calendar2", "Cale&ndar");
    Ajutor2 = menu(MainMenu1, "Ajutor2", "A&jutor");
    Despre1 = action(Ajutor2, "Despre1", "&Despre");
    Readme1 = action(Ajutor2, "Readme1", "&Readme");
}

void TForm1::CreateTimers() {
    auto timer = [this](const char* name, int interval) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        t->setTimerType(Qt::PreciseTimer);
        t->setInterval(interval);
        return t;
    };
    Timer1 = timer("Timer1", 1000);
    Timer2 = timer("Timer2", 30000);
    Timer3 = timer("Timer3", 32000);
    for (QTimer* t : {Timer1, Timer2, Timer3}) {
        t->start();
    }
}

// Qt stacks siblings in creation order already; what it does not do is keep the controls that
// the original toolkit paints on the parent's surface (labels, pictures, bevels, tool buttons)
// beneath the windowed ones. Lowering them, last first, keeps their own order too.
void TForm1::ArrangeStacking() {
    const QList<QWidget*> parents = {m_client,  panel1, Panel3, Panel4,
                                     GroupBox1, Panel5, Panel2, Panel6};
    for (QWidget* parent : parents) {
        const QObjectList children = parent->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            if (IsPaintedOnParent(*it)) {
                static_cast<QWidget*>(*it)->lower();
            }
        }
    }
}

// The focus moves through the panels in the order they were laid out, each panel's own
// controls in its tab order, and the calendar last.
void TForm1::ArrangeTabOrder() {
    QList<QWidget*> chain = {Edit1, Edit2, Edit3, Edit4, Button1, Button3, Button4, Edit5};
    for (QPushButton* ok : m_searchOkButtons) {
        chain.append(ok);
    }
    chain.append(
        {ComboBox1, Edit6, Edit7, Edit8, Edit9, Button2, Memo1, Button8, Calendar1, MediaPlayer1});
    for (int i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}

void TForm1::Wire() {
    std::vector<WiringRow> rows(std::begin(kWiring), std::end(kWiring));
    for (std::size_t row = 0; row < kPromptedSearches; ++row) {
        rows.push_back({kSearches[row].okName, kSearches[row].run, kSearches[row].runName});
    }
    for (const WiringRow& row : rows) {
        QObject* source = findChild<QObject*>(row.source);
        if (source == nullptr) {
            qFatal("no event source named %s", row.source);
        }
        auto run = [this, source, row] { Dispatch(row.handler, source, row.name); };
        if (auto* item = qobject_cast<QAction*>(source)) {
            connect(item, &QAction::triggered, this, run);
        } else if (auto* button = qobject_cast<QAbstractButton*>(source)) {
            connect(button, &QAbstractButton::clicked, this, run);
        } else if (auto* timer = qobject_cast<QTimer*>(source)) {
            connect(timer, &QTimer::timeout, this, run);
        } else if (auto* combo = qobject_cast<TSimpleComboBox*>(source)) {
            connect(combo, &TSimpleComboBox::Change, this, run);
        }
    }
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
    m_boxes->ReportError(ErrorReportText(failure));
    m_openTimerReports.remove(sender);
}

void TForm1::PlayCue(std::string_view fileName, QWidget* display) {
    Player().PlayCue(fileName, display);
}

std::string TForm1::StoredText(const QLineEdit* box) {
    // The boxes take only what the code page holds, so this conversion always succeeds.
    return TextCodec::FromScreen(box->text()).value_or(std::string());
}

void TForm1::ShowStored(QLineEdit* box, std::string_view bytes) {
    box->setText(TextCodec::ToScreen(bytes));
    box->setCursorPosition(0);  // a value wider than the box shows its start, not its end
}

void TForm1::ReadTimeFormat() {
    m_timeFormat = m_timeFormatSource();
}

void TForm1::SetTimeFormatSource(std::function<TLongTimeFormat()> source) {
    m_timeFormatSource = std::move(source);
    ReadTimeFormat();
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

// The status bar keeps to the bottom edge of the client area, as wide as it.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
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
        if (m_colorChooser->Execute(*ColorDialog1, this)) {
            SetColor(RgbValue(ColorDialog1->Color()));
        }
    } catch (...) {
        // The one error a command catches itself: the colour is saved all the same.
        m_boxes->ShowMessage(kColorChooserFailed);
    }
    SaveWindowColor(m_color, m_files);
}

void TForm1::Calendar2Click(QObject*) {
    Calendar1->setVisible(FlipCalendarFlag(m_files) != 0);
}

void TForm1::y(QObject*) {
    const QTime now = QTime::currentTime();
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
    label1->show();
    label1->setText(kAddPanelTitle);
    panel1->show();
    QLabel* const captions[] = {Label2, Label3, Label4, Label5};
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        captions[i]->show();
        captions[i]->setText(kFieldCaptions[i]);
    }
    for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit4}) {
        box->clear();
    }
}

void TForm1::Button1Click(QObject*) {
    const TAddResult result = PersonWriter(m_files).Add(
        {StoredText(Edit1), StoredText(Edit2), StoredText(Edit3), StoredText(Edit4)});
    if (result == TAddResult::DatabaseFull) {
        m_boxes->ShowMessage(kDatabaseFull);
        return;
    }
    panel1->hide();
    m_boxes->ShowMessage(kPersonAdded);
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
    if (!m_boxes->Confirm(kExitQuestion)) {
        return;
    }
    PlayCue(kCueGlass, panel1);
    m_boxes->Inform(kPartingMessage);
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
    for (QPushButton* ok : m_searchOkButtons) {
        ok->hide();
    }
}

void TForm1::ArmSearch(std::size_t row) {
    GroupBox1->show();
    Label9->setText(kSearches[row].prompt);
    HideSearchOkButtons();
    (this->*kSearches[row].okButton)->show();
    Edit5->clear();
}

void TForm1::RunSearch(std::size_t row) {
    const SearchRow& search = kSearches[row];
    PlayCue(kCueGlass, search.cueOnPanel1 ? panel1 : nullptr);
    Panel5->show();
    m_persons.LoadDatabase();
    m_results.Clear();
    ComboBox1->SetText(QString());
    ComboBox1->Clear();
    GroupBox1->hide();

    const std::string input = search.okButton != nullptr ? StoredText(Edit5) : std::string();
    const std::uint16_t matches = m_results.Scan(m_persons, search.rule, search.field, input);
    // Each match goes on top of the list, so the last one in file order stands first.
    for (std::size_t k = 1; k <= matches; ++k) {
        ComboBox1->InsertItem(0, TextCodec::ToScreen(EntryLabel(m_results.Slot(k))));
    }
    if (matches > 0) {
        ShowResult(m_results.Slot(1));  // the first match in file order, the bottom entry
        return;
    }
    Panel5->hide();
    m_boxes->ShowMessage(search.noMatch);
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
    ShowStored(Edit6, person.Nume.View());
    ShowStored(Edit7, person.Prenume.View());
    ShowStored(Edit8, person.Numar.View());
    ShowStored(Edit9, person.Mail.View());
}

void TForm1::Button2Click(QObject*) {
    GroupBox1->hide();
    Panel5->hide();
    ComboBox1->SetText(QString());
    ComboBox1->Clear();
    HideSearchOkButtons();
    for (QLineEdit* box : {Edit6, Edit7, Edit8, Edit9}) {
        box->clear();
    }
}
