#pragma once
// The main window described as data: one row for each control (its kind, parent, place, text,
// font, colours, tab position and the name a screen reader announces), one for each menu entry
// and one for each timer, with the handler each event source runs. The window builds itself
// from these rows and the tests read places from them. Nothing here makes a widget or runs a
// handler.

#include <QPalette>
#include <QPixmap>
#include <QRgb>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "ui/EmbeddedPictures.h"
#include "ui/Fonts.h"
#include "ui/controls/BevelPanel.h"

class QObject;
class TForm1;

// The four fields of a person in the order the files and the boxes hold them.
inline constexpr std::size_t kFieldCount = 4;
// The add panel's title, which its command writes and a screen reader names the panel by.
inline constexpr const char* kAddPanelTitle = "Adauga o persoana in baza da date.";
// The captions of the four fields, on the add panel and on the results panel alike.
inline constexpr std::array<const char*, kFieldCount> kFieldCaptions = {"Nume", "Prenume", "Numar",
                                                                        "Mail"};

// A handler of the window and the name it is reported under.
struct THandlerRef {
    void (TForm1::*handler)(QObject* Sender) = nullptr;
    const char* name = nullptr;
};
// A handler under its own name.
#define QUILLO_HANDLER(member)   \
    THandlerRef {                \
        &TForm1::member, #member \
    }

// Where the window keeps a built control: a member of its own, or one slot of a control group.
using TBinder = void (*)(TForm1& form, QObject* control);

enum class TControlKind {
    Bevel,
    Picture,
    ToolButton,
    StatusBar,
    Panel,
    GroupBox,
    Label,
    Edit,
    ReadOnlyEdit,
    Button,
    ComboBox,
    Memo,
    Calendar,
    MediaPlayer,
};

// A colour of a control: none (the parent's), one of the palette, or a colour of the system.
using TColorRef = std::variant<std::monostate, QRgb, QPalette::ColorRole>;

struct TFontRef {
    const char* face = nullptr;  // none: the parent's font
    int pixelSize = 0;
    TFontStyle style = TFontStyle::Regular;
};

// The look of a panel: its bevels, the gap between them, the sunken edge and its colour.
// Every panel's outer bevel is raised.
struct TPanelLook {
    int bevelWidth = 1;
    TBevelCut inner = TBevelCut::None;
    int borderWidth = 0;
    bool sunkenEdge = false;
};

struct TPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

struct TControlRow {
    const char* name;
    TControlKind kind;
    TBinder bind;
    const char* parent;  // "Form1": the window's client area
    // Inside the parent's client area, which for a panel with a sunken edge lies inside it.
    TPlace place;
    const char* text = "";  // caption, title or the status bar's last panel
    TFontRef font = {};
    TColorRef textColor = {};
    TColorRef background = {};
    TPanelLook look = {};
    std::optional<TPicture> picture = std::nullopt;
    bool wordWrap = false;       // a label's text breaks at its right edge
    const char* hint = nullptr;  // the tooltip
    // What a screen reader announces: the caption or prompt a sighted user reads beside the
    // control. Left empty, the hint stands for it, and without one the control's own text.
    const char* accessibleName = nullptr;
    // What a screen reader adds after the name; for the erase question, the question.
    const char* accessibleDescription = nullptr;
    // A panel that asks before something that cannot be undone, announced as an alert.
    bool alert = false;
    bool visible = true;  // at load, as far as its parent goes
    int tab = 0;          // its place in the focus chain from 1 on; 0 takes no part
    THandlerRef handler = {};
};

struct TMenuRow {
    const char* name;
    TBinder bind;
    const char* caption;  // with its access key
    const char* parent;
    THandlerRef handler = {};  // none for a submenu
};

struct TTimerRow {
    const char* name;
    TBinder bind;
    int interval;  // milliseconds
    THandlerRef handler;
};

std::span<const TControlRow> Form1Controls();
std::span<const TMenuRow> Form1Menu();
std::span<const TTimerRow> Form1Timers();

// The row of the control of that name; none for a name that is not a control's.
const TControlRow* ControlRowOf(std::string_view name);
// A control's place in the window's client area, counted through every panel it lies on.
TPlace PlaceInClientArea(std::string_view name);

// The client area's size and the status bar's height, which keeps to its bottom edge.
inline constexpr int kClientWidth = 770;
inline constexpr int kClientHeight = 541;
inline constexpr int kStatusBarHeight = 34;
