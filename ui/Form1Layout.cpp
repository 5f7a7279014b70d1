/*
 * Holds the window's design in three read-only tables and hands them out as spans, so the code
 * that makes the window can loop over rows instead of naming controls. Each row carries a binder,
 * an instance of Into or IntoSlot, that stores the finished object in TForm1, and where the
 * control or entry reacts, its handler. Rows name their parents as text, and every parent that has
 * a row stands above its children. ControlRowOf resolves such a name, and PlaceInClientArea
 * repeats that lookup up to the window to add up a position. Each tool button shares its handler
 * with a menu entry, so a changed handler affects both.
 */
#include "ui/Form1Layout.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <type_traits>

#include "ui/Palette.h"
#include "ui/Unit1.h"
#include "ui/controls/Bevel.h"
#include "ui/controls/MediaPlayerControl.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/SimpleComboBox.h"
#include "ui/controls/StatusBar.h"

namespace {

// Keeps a built control in a member of the window.
template <auto Member>
void Into(TForm1& form, QObject* control) {
    using Pointer = std::remove_reference_t<decltype(form.*Member)>;
    // The target type is taken from the member itself, so a row only has to name the member. The
    // cast is not checked at run time: the row's kind has to produce the class the member points
    // to, so change kind and bind together. A downcast from QObject also needs the complete class,
    // which is why the headers of the Qt widgets and of the window's own controls are included
    // here.
    form.*Member = static_cast<Pointer>(control);
}

// Keeps a built control in one slot of a control group of the window.
template <auto Group, std::size_t Slot>
void IntoSlot(TForm1& form, QObject* control) {
    // Taken by reference so that the assignment below lands in the form and not in a copy of the
    // group.
    auto& group = form.*Group;
    // decltype(group) is a reference type, which has no value_type, so the reference is stripped
    // first. Slots follow the field order of kFieldCaptions: "Edit3" goes to AddBoxes slot 2 and
    // is announced as kFieldCaptions[2], "Numar". A row moved to another slot needs the matching
    // caption index too, or a box is announced as the wrong field.
    group[Slot] =
        static_cast<typename std::remove_reference_t<decltype(group)>::value_type>(control);
}

using enum TControlKind;

// Shared by panel1, Panel3, Panel5 and, through kCaptionFont, the field captions. A row without a
// face takes its parent's font, so this also reaches the edit boxes on those panels, and a change
// of size here has to fit the fixed heights of their rows.
constexpr TFontRef kPanelFont{"MS Sans Serif", 16, TFontStyle::Bold};
// Given on the "Nu" and "Da" buttons themselves, because without a font of their own they would
// take the 16 pixel font of Panel3.
constexpr TFontRef kEraseButtonFont{"MS Sans Serif", 19, TFontStyle::Bold};
// The captions of the four fields paint red; the first wraps and shows its parent's colour, the
// other three paint on white.
constexpr TFontRef kCaptionFont = kPanelFont;

// Nine buttons carry this text. The six in GroupBox1 also share one place, so what tells them
// apart is their name, tab position and handler, not anything the user can read.
constexpr const char* kOk = "Ok";
// Serves as the visible text of Label11 and as the announced name of both Panel5 and ComboBox1, so
// what is read and what is heard change together.
constexpr const char* kResultsTitle = "Rezultatele cautarii...";
// Titles GroupBox1 and names Edit5 for a screen reader. The box itself has neither an accessible
// name nor a hint, so its own text, this title, is what gets announced.
constexpr const char* kSearchBoxTitle = "Cauta persoana";
// Names Panel6 and Memo1. The menu entry "&Readme" is a separate literal in kMenu, so a new
// wording has to be made in both places for the announced name to keep matching the command.
constexpr const char* kReadmeName = "Readme";
// Shown by Label8 on the strip across the top of Panel3 and announced as the name of Panel3.
constexpr const char* kEraseTitle = "Atentie!";
// Shown by Label7 and announced as the description of Panel3, after its name, so the alert speaks
// the full question and not only its title.
constexpr const char* kEraseQuestion = "Sigur vrei sa stergi baza de date ?";

// In creation order, which is also the order the windowed controls stack in, each panel's
// children right after it. The rows are kept as written, a control to two or three lines, so
// that they read as a table.
// clang-format off
constexpr TControlRow kControls[] = {
    {.name = "Bevel1", .kind = Bevel, .bind = Into<&TForm1::Bevel1>, .parent = "Form1",
     .place = {0, 8, 769, 497}},
    {.name = "Image1", .kind = Picture, .bind = Into<&TForm1::Image1>, .parent = "Form1",
     .place = {0, 416, 235, 86}, .picture = TPicture::MainPicture},

    {.name = "SpeedButton1", .kind = ToolButton, .bind = Into<&TForm1::SpeedButton1>,
     .parent = "Form1", .place = {8, 16, 25, 25}, .picture = TPicture::AddNumberGlyph,
     .hint = "Adauga un numar in baza de date", .handler = QUILLO_HANDLER(Sterge1Click)},
    {.name = "SpeedButton2", .kind = ToolButton, .bind = Into<&TForm1::SpeedButton2>,
     .parent = "Form1", .place = {32, 16, 25, 25}, .picture = TPicture::EraseDatabaseGlyph,
     .hint = "Sterge baza de date", .handler = QUILLO_HANDLER(Sterge2Click)},
    {.name = "SpeedButton3", .kind = ToolButton, .bind = Into<&TForm1::SpeedButton3>,
     .parent = "Form1", .place = {64, 16, 25, 25}, .picture = TPicture::SearchSurnameGlyph,
     .hint = "Cauta nume", .handler = QUILLO_HANDLER(Nume1Click)},
    {.name = "SpeedButton5", .kind = ToolButton, .bind = Into<&TForm1::SpeedButton5>,
     .parent = "Form1", .place = {88, 16, 25, 25}, .picture = TPicture::SearchGivenNameGlyph,
     .hint = "Cauta prenume", .handler = QUILLO_HANDLER(Prenume1Click)},
    {.name = "SpeedButton7", .kind = ToolButton, .bind = Into<&TForm1::SpeedButton7>,
     .parent = "Form1", .place = {120, 16, 25, 25}, .picture = TPicture::ShowDatabaseGlyph,
     .hint = "Afiseaza baza de date", .handler = QUILLO_HANDLER(Tot1Click)},
    {.name = "SpeedButton10", .kind = ToolButton, .bind = Into<&TForm1::SpeedButton10>,
     .parent = "Form1", .place = {144, 16, 25, 25}, .picture = TPicture::ShowCalendarGlyph,
     .hint = "Vizualizeaza calendar", .handler = QUILLO_HANDLER(Calendar2Click)},
    {.name = "SpeedButton4", .kind = ToolButton, .bind = Into<&TForm1::SpeedButton4>,
     .parent = "Form1", .place = {176, 16, 25, 25}, .picture = TPicture::ExitGlyph,
     .hint = "Iesi din program", .handler = QUILLO_HANDLER(Add1Click)},

    {.name = "StatusBar1", .kind = StatusBar, .bind = Into<&TForm1::StatusBar1>, .parent = "Form1",
     .place = {0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight},
     .text = "Quillo 1.0"},

    // The add panel.
    {.name = "panel1", .kind = Panel, .bind = Into<&TForm1::panel1>, .parent = "Form1",
     .place = {184, 64, 353, 313}, .font = kPanelFont, .background = Vga::Blue,
     .look = {.bevelWidth = 5, .borderWidth = 1, .sunkenEdge = true},
     .accessibleName = kAddPanelTitle, .visible = false},
    {.name = "label1", .kind = Label, .bind = Into<&TForm1::label1>, .parent = "panel1",
     .place = {8, 8, 331, 19}, .font = {"Swis721 LtEx BT", 16, TFontStyle::Bold},
     .textColor = Vga::Aqua},
    {.name = "Label2", .kind = Label, .bind = IntoSlot<&TForm1::AddCaptions, 0>, .parent = "panel1",
     .place = {16, 48, 49, 20}, .text = kFieldCaptions[0], .font = kCaptionFont,
     .textColor = Vga::Red, .wordWrap = true},
    {.name = "Label3", .kind = Label, .bind = IntoSlot<&TForm1::AddCaptions, 1>, .parent = "panel1",
     .place = {16, 96, 75, 20}, .text = kFieldCaptions[1], .font = kCaptionFont,
     .textColor = Vga::Red, .background = Vga::White},
    {.name = "Label4", .kind = Label, .bind = IntoSlot<&TForm1::AddCaptions, 2>, .parent = "panel1",
     .place = {16, 144, 56, 20}, .text = kFieldCaptions[2], .font = kCaptionFont,
     .textColor = Vga::Red, .background = Vga::White, .visible = false},
    {.name = "Label5", .kind = Label, .bind = IntoSlot<&TForm1::AddCaptions, 3>, .parent = "panel1",
     .place = {16, 192, 36, 20}, .text = kFieldCaptions[3], .font = kCaptionFont,
     .textColor = Vga::Red, .background = Vga::White, .visible = false},
    {.name = "Edit1", .kind = Edit, .bind = IntoSlot<&TForm1::AddBoxes, 0>, .parent = "panel1",
     .place = {144, 48, 129, 28}, .accessibleName = kFieldCaptions[0], .tab = 1},
    {.name = "Edit2", .kind = Edit, .bind = IntoSlot<&TForm1::AddBoxes, 1>, .parent = "panel1",
     .place = {144, 96, 129, 28}, .accessibleName = kFieldCaptions[1], .tab = 2},
    {.name = "Edit3", .kind = Edit, .bind = IntoSlot<&TForm1::AddBoxes, 2>, .parent = "panel1",
     .place = {144, 144, 129, 28}, .accessibleName = kFieldCaptions[2], .tab = 3},
    {.name = "Edit4", .kind = Edit, .bind = IntoSlot<&TForm1::AddBoxes, 3>, .parent = "panel1",
     .place = {144, 192, 129, 28}, .accessibleName = kFieldCaptions[3], .tab = 4},
    {.name = "Button1", .kind = Button, .bind = Into<&TForm1::Button1>, .parent = "panel1",
     .place = {168, 240, 65, 49}, .text = kOk, .tab = 5, .handler = QUILLO_HANDLER(Button1Click)},

    // The erase question.
    {.name = "Panel3", .kind = Panel, .bind = Into<&TForm1::Panel3>, .parent = "Form1",
     .place = {192, 144, 377, 145}, .font = kPanelFont, .background = Vga::Fuchsia,
     .look = {.bevelWidth = 1}, .accessibleName = kEraseTitle,
     .accessibleDescription = kEraseQuestion, .alert = true, .visible = false},
    {.name = "Label7", .kind = Label, .bind = Into<&TForm1::Label7>, .parent = "Panel3",
     .place = {40, 32, 297, 31}, .text = kEraseQuestion,
     .font = {"Times New Roman Special G1", 21, TFontStyle::Bold}, .textColor = Vga::Teal,
     .background = Vga::Lime},
    {.name = "Image5", .kind = Picture, .bind = Into<&TForm1::Image5>, .parent = "Panel3",
     .place = {272, 88, 30, 32}, .picture = TPicture::ErasePicture},
    {.name = "Button3", .kind = Button, .bind = Into<&TForm1::Button3>, .parent = "Panel3",
     .place = {152, 72, 49, 41}, .text = "Nu", .font = kEraseButtonFont, .tab = 6,
     .handler = QUILLO_HANDLER(Button3Click)},
    {.name = "Button4", .kind = Button, .bind = Into<&TForm1::Button4>, .parent = "Panel3",
     .place = {104, 72, 49, 41}, .text = "Da", .font = kEraseButtonFont, .tab = 7,
     .handler = QUILLO_HANDLER(Button4Click)},
    {.name = "Panel4", .kind = Panel, .bind = Into<&TForm1::Panel4>, .parent = "Panel3",
     .place = {0, -8, 377, 33}, .background = Vga::Blue, .look = {.bevelWidth = 1}},
    {.name = "Label8", .kind = Label, .bind = Into<&TForm1::Label8>, .parent = "Panel4",
     .place = {16, 8, 58, 16}, .text = kEraseTitle, .font = {"PanRoman", 16, TFontStyle::Bold},
     .textColor = Vga::Yellow, .background = Vga::Blue},

    // The search box. Its prompt is written by the command that arms a search, and the six Ok
    // buttons lie on top of one another: the armed search shows its own.
    {.name = "GroupBox1", .kind = GroupBox, .bind = Into<&TForm1::GroupBox1>, .parent = "Form1",
     .place = {224, 128, 337, 169}, .text = kSearchBoxTitle,
     .font = {"ScriptC", 24, TFontStyle::Bold}, .textColor = Vga::Blue, .background = Vga::Red,
     .visible = false},
    {.name = "Label9", .kind = Label, .bind = Into<&TForm1::Label9>, .parent = "GroupBox1",
     .place = {8, 28, 321, 34}, .background = Vga::Red},
    {.name = "Image4", .kind = Picture, .bind = Into<&TForm1::Image4>, .parent = "GroupBox1",
     .place = {248, 56, 40, 30}, .picture = TPicture::SearchPicture},
    {.name = "Edit5", .kind = Edit, .bind = Into<&TForm1::Edit5>, .parent = "GroupBox1",
     .place = {64, 64, 129, 46}, .accessibleName = kSearchBoxTitle, .tab = 8},
    {.name = "Button7", .kind = Button, .bind = Into<&TForm1::Button7>, .parent = "GroupBox1",
     .place = {216, 112, 49, 33}, .text = kOk, .visible = false, .tab = 9,
     .handler = QUILLO_HANDLER(Button7Click)},
    {.name = "Button9", .kind = Button, .bind = Into<&TForm1::Button9>, .parent = "GroupBox1",
     .place = {216, 112, 49, 33}, .text = kOk, .visible = false, .tab = 10,
     .handler = QUILLO_HANDLER(Button9Click)},
    {.name = "Button10", .kind = Button, .bind = Into<&TForm1::Button10>, .parent = "GroupBox1",
     .place = {216, 112, 49, 33}, .text = kOk, .visible = false, .tab = 11,
     .handler = QUILLO_HANDLER(Button10Click)},
    {.name = "Button11", .kind = Button, .bind = Into<&TForm1::Button11>, .parent = "GroupBox1",
     .place = {216, 112, 49, 33}, .text = kOk, .visible = false, .tab = 12,
     .handler = QUILLO_HANDLER(Button11Click)},
    {.name = "Button12", .kind = Button, .bind = Into<&TForm1::Button12>, .parent = "GroupBox1",
     .place = {216, 112, 49, 33}, .text = kOk, .visible = false, .tab = 13,
     .handler = QUILLO_HANDLER(Button12Click)},
    {.name = "Button13", .kind = Button, .bind = Into<&TForm1::Button13>, .parent = "GroupBox1",
     .place = {216, 112, 49, 33}, .text = kOk, .visible = false, .tab = 14,
     .handler = QUILLO_HANDLER(Button13Click)},

    // The results panel: the list of matches and the person picked from it.
    {.name = "Panel5", .kind = Panel, .bind = Into<&TForm1::Panel5>, .parent = "Form1",
     .place = {144, 96, 465, 345}, .font = kPanelFont, .background = QPalette::Highlight,
     .look = {.bevelWidth = 5, .inner = TBevelCut::Lowered, .borderWidth = 3, .sunkenEdge = true},
     .accessibleName = kResultsTitle, .visible = false},
    {.name = "Label11", .kind = Label, .bind = Into<&TForm1::Label11>, .parent = "Panel5",
     .place = {24, 16, 192, 22}, .text = kResultsTitle, .font = {"Simplex", 16, TFontStyle::Italic},
     .textColor = Vga::Lime},
    {.name = "ComboBox1", .kind = ComboBox, .bind = Into<&TForm1::ComboBox1>, .parent = "Panel5",
     .place = {24, 72, 169, 209}, .background = Vga::Aqua, .accessibleName = kResultsTitle,
     .tab = 15, .handler = QUILLO_HANDLER(combochange)},
    {.name = "Panel2", .kind = Panel, .bind = Into<&TForm1::Panel2>, .parent = "Panel5",
     .place = {208, 72, 225, 209}, .background = Vga::Yellow, .look = {.bevelWidth = 1}},
    {.name = "Label14", .kind = Label, .bind = IntoSlot<&TForm1::ResultCaptions, 0>,
     .parent = "Panel2", .place = {16, 32, 49, 20}, .text = kFieldCaptions[0], .font = kCaptionFont,
     .textColor = Vga::Red, .wordWrap = true},
    {.name = "Label6", .kind = Label, .bind = IntoSlot<&TForm1::ResultCaptions, 1>,
     .parent = "Panel2", .place = {16, 72, 75, 20}, .text = kFieldCaptions[1], .font = kCaptionFont,
     .textColor = Vga::Red, .background = Vga::White},
    {.name = "Label10", .kind = Label, .bind = IntoSlot<&TForm1::ResultCaptions, 2>,
     .parent = "Panel2", .place = {16, 112, 56, 20}, .text = kFieldCaptions[2],
     .font = kCaptionFont, .textColor = Vga::Red, .background = Vga::White},
    {.name = "Label12", .kind = Label, .bind = IntoSlot<&TForm1::ResultCaptions, 3>,
     .parent = "Panel2", .place = {16, 157, 36, 20}, .text = kFieldCaptions[3],
     .font = kCaptionFont, .textColor = Vga::Red, .background = Vga::White},
    {.name = "Image2", .kind = Picture, .bind = Into<&TForm1::Image2>, .parent = "Panel2",
     .place = {80, 176, 32, 32}, .picture = TPicture::ResultsIcon},
    {.name = "Edit6", .kind = ReadOnlyEdit, .bind = IntoSlot<&TForm1::ResultBoxes, 0>,
     .parent = "Panel2", .place = {112, 24, 97, 28}, .accessibleName = kFieldCaptions[0],
     .tab = 16},
    {.name = "Edit7", .kind = ReadOnlyEdit, .bind = IntoSlot<&TForm1::ResultBoxes, 1>,
     .parent = "Panel2", .place = {112, 64, 97, 28}, .accessibleName = kFieldCaptions[1],
     .tab = 17},
    {.name = "Edit8", .kind = ReadOnlyEdit, .bind = IntoSlot<&TForm1::ResultBoxes, 2>,
     .parent = "Panel2", .place = {112, 104, 97, 28}, .accessibleName = kFieldCaptions[2],
     .tab = 18},
    {.name = "Edit9", .kind = ReadOnlyEdit, .bind = IntoSlot<&TForm1::ResultBoxes, 3>,
     .parent = "Panel2", .place = {112, 144, 97, 28}, .accessibleName = kFieldCaptions[3],
     .tab = 19},
    {.name = "Button2", .kind = Button, .bind = Into<&TForm1::Button2>, .parent = "Panel5",
     .place = {368, 288, 41, 33}, .text = kOk, .tab = 20, .handler = QUILLO_HANDLER(Button2Click)},

    // The read-me panel. It and its text are named after the command that opens it, the one
    // word a sighted user has read to get there.
    {.name = "Panel6", .kind = Panel, .bind = Into<&TForm1::Panel6>, .parent = "Form1",
     .place = {168, 48, 497, 417}, .background = Vga::Blue, .look = {.bevelWidth = 7,
     .sunkenEdge = true}, .accessibleName = kReadmeName, .visible = false},
    {.name = "Image3", .kind = Picture, .bind = Into<&TForm1::Image3>, .parent = "Panel6",
     .place = {224, 352, 54, 32}, .picture = TPicture::ReadmePicture},
    {.name = "Memo1", .kind = Memo, .bind = Into<&TForm1::Memo1>, .parent = "Panel6",
     .place = {24, 32, 449, 297}, .textColor = QPalette::WindowText, .background = Vga::White,
     .accessibleName = kReadmeName, .tab = 21},
    {.name = "Button8", .kind = Button, .bind = Into<&TForm1::Button8>, .parent = "Panel6",
     .place = {400, 352, 41, 33}, .text = kOk, .tab = 22, .handler = QUILLO_HANDLER(Button8Click)},

    {.name = "Calendar1", .kind = Calendar, .bind = Into<&TForm1::Calendar1>, .parent = "Form1",
     .place = {576, 8, 185, 225}, .background = Vga::Maroon, .hint = "Calendar", .tab = 23},
    {.name = "MediaPlayer1", .kind = MediaPlayer, .bind = Into<&TForm1::MediaPlayer1>,
     .parent = "Form1", .place = {16, 272, 253, 41}, .accessibleName = "Media player",
     .visible = false, .tab = 24},
};
// clang-format on

const TMenuRow kMenu[] = {
    {"File1", Into<&TForm1::File1>, "&Fisier", "MainMenu1"},
    {"Add1", Into<&TForm1::Add1>, "&Iesi", "File1", QUILLO_HANDLER(Add1Click)},
    {"xsdsd1", Into<&TForm1::xsdsd1>, "&Prelucreaza", "MainMenu1"},
    {"Sterge1", Into<&TForm1::Sterge1>, "Adau&ga", "xsdsd1", QUILLO_HANDLER(Sterge1Click)},
    {"Sterge2", Into<&TForm1::Sterge2>, "&Sterge", "xsdsd1", QUILLO_HANDLER(Sterge2Click)},
    {"Cauta1", Into<&TForm1::Cauta1>, "&Cauta", "MainMenu1"},
    {"Nume1", Into<&TForm1::Nume1>, "&Nume", "Cauta1", QUILLO_HANDLER(Nume1Click)},
    {"Prenume1", Into<&TForm1::Prenume1>, "&Prenume", "Cauta1", QUILLO_HANDLER(Prenume1Click)},
    {"Numar1", Into<&TForm1::Numar1>, "N&umar", "Cauta1", QUILLO_HANDLER(Numar1Click)},
    {"Mail1", Into<&TForm1::Mail1>, "&Mail", "Cauta1", QUILLO_HANDLER(Mail1Click)},
    {"Afiseaza1", Into<&TForm1::Afiseaza1>, "&Afiseaza", "MainMenu1"},
    {"Tot1", Into<&TForm1::Tot1>, "&Tot", "Afiseaza1", QUILLO_HANDLER(Tot1Click)},
    {"Primalitera1", Into<&TForm1::Primalitera1>, "P&rima litera", "Afiseaza1",
     QUILLO_HANDLER(Primalitera1Click)},
    {"Prefix1", Into<&TForm1::Prefix1>, "Pr&efix", "Afiseaza1", QUILLO_HANDLER(Prefix1Click)},
    {"Ajutor1", Into<&TForm1::Ajutor1>, "&Optiuni", "MainMenu1"},
    {"Culoarebk1", Into<&TForm1::Culoarebk1>, "Cu&loare fundal", "Ajutor1",
     QUILLO_HANDLER(Culoarebk1Click)},
    {"Vizualizeaza1", Into<&TForm1::Vizualizeaza1>, "&Vizualizeaza", "Ajutor1"},
    {"Calendar2", Into<&TForm1::Calendar2>, "Cale&ndar", "Vizualizeaza1",
     QUILLO_HANDLER(Calendar2Click)},
    {"Ajutor2", Into<&TForm1::Ajutor2>, "A&jutor", "MainMenu1"},
    {"Despre1", Into<&TForm1::Despre1>, "&Despre", "Ajutor2", QUILLO_HANDLER(Despre1Click)},
    {"Readme1", Into<&TForm1::Readme1>, "&Readme", "Ajutor2", QUILLO_HANDLER(Readme1Click)},
};

// The clock every second and the two cues that repeat.
const TTimerRow kTimers[] = {
    {"Timer1", Into<&TForm1::Timer1>, 1000, QUILLO_HANDLER(y)},
    {"Timer2", Into<&TForm1::Timer2>, 30000, QUILLO_HANDLER(x)},
    {"Timer3", Into<&TForm1::Timer3>, 32000, QUILLO_HANDLER(Timer3Timer)},
};

}  // namespace

// The span looks into a table that lives as long as the program, so a caller may keep a pointer to
// a row, as the builder does for panels it has yet to fill. Going through the rows in order meets
// a panel before anything that lies on it: Panel3, then Panel4, then Label8.
std::span<const TControlRow> Form1Controls() {
    // The span takes its length from the array, so a row added to the table is picked up with no
    // count to update.
    return kControls;
}

// Top entries name "MainMenu1" as their parent, which has no row, so it stands for the menu bar. A
// row without a handler opens a submenu, and these can nest: Vizualizeaza1 lies in Ajutor1 and
// holds Calendar2. The access letter after "&" should differ among entries of one menu:
// "&Afiseaza" has A, so "A&jutor" uses j. Two equal letters would make the key ambiguous.
std::span<const TMenuRow> Form1Menu() {
    return kMenu;
}

// Intervals are in milliseconds. Timer2 at 30000 and Timer3 at 32000 drift apart by two seconds a
// round, so if started together they next fall due together after 480 seconds, on the 16th and the
// 15th round.
std::span<const TTimerRow> Form1Timers() {
    return kTimers;
}

// Searches the table from the top and compares exactly, case included: "Edit1" is found, "edit1"
// is not. "Form1" has no row and so gives null, which PlaceInClientArea relies on to know that it
// has reached the window. Menu entries and timers are not searched. Names have to stay unique,
// since a second row of the same name would never be found.
const TControlRow* ControlRowOf(std::string_view name) {
    // Comparing with a string_view compares the characters. Two plain char pointers would compare
    // addresses, and equal names written in different places need not share one.
    const auto* row = std::find_if(std::begin(kControls), std::end(kControls),
                                   [name](const TControlRow& r) { return r.name == name; });
    // The end pointer lies one past the last row and must not be read, so a miss is turned into
    // null, which callers can test.
    return row != std::end(kControls) ? row : nullptr;
}

// Works from the table alone, so the answer is the same whether the control is shown, hidden or
// not yet made, and it does not follow anything moved at run time. For "Label8" it starts at 16,
// 8, adds 0, -8 for Panel4 and 192, 144 for Panel3, and returns 208, 144 with the label's own size
// of 58 by 16.
TPlace PlaceInClientArea(std::string_view name) {
    const TControlRow* row = ControlRowOf(name);
    // An unknown name, "Form1" included, gives a place of all zeros. Tell it from a real one by
    // its zero width and height, since Image1 and Bevel1 also start at x 0.
    if (row == nullptr) {
        return {};
    }
    // A copy, because the row is constant and the sums below belong to this call only. Width and
    // height pass through unchanged.
    TPlace place = row->place;
    // Starts at the parent, as the control's own offset is already in place, and stops at the
    // first name without a row. Every chain in the table ends at "Form1"; rows that named each
    // other as parents would keep this loop running for ever.
    for (const TControlRow* parent = ControlRowOf(row->parent); parent != nullptr;
         parent = ControlRowOf(parent->parent)) {
        // Children of a panel with a sunken edge are measured from inside that edge, so its width
        // is added on the way out. Bevel and border widths are not, as rows count those as part of
        // the client area: panel1 has a bevel of 5 and a border of 1, yet only its edge shifts
        // "Edit1", to 328 and 112 plus the edge width. The asked-for control's own edge is left
        // out, so "panel1" itself gives its outer corner, 184, 64.
        const int edge = parent->look.sunkenEdge ? SunkenEdgeWidth : 0;
        place.x += parent->place.x + edge;
        // Offsets may be negative: Panel4 sits at y -8, which brings Label8 from 8 to 0, the top
        // of Panel3, before the 144 of Panel3 is added.
        place.y += parent->place.y + edge;
    }
    return place;
}
