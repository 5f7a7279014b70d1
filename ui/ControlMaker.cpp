/*
 * Turns one layout row into one widget: MakeControl switches on the row's kind and calls the
 * matching Make function, which sets what belongs to that kind alone. TForm1Builder then names and
 * places the result and applies the shared settings through ColorOf, IsSet, SetTextColor,
 * SetBackground and AccessibleNameOf. Each widget is made under the given parent, which owns it.
 * Rows are read and never changed; the audio device is the one argument used up.
 */
#include "ui/ControlMaker.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <limits>

#include "ui/Artwork.h"
#include "ui/CodePageValidator.h"
#include "ui/ReadmeText.h"
#include "ui/accessible/AccessibleFactory.h"
#include "ui/accessible/Captions.h"
#include "ui/controls/Bevel.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/MediaPlayerControl.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/SimpleComboBox.h"
#include "ui/controls/StatusBar.h"

namespace {

// The status bar's first two panels: the free one and the clock.
const QVector<int> kStatusPanelWidths = {500, 110};

QWidget* MakeLabel(const TControlRow& row, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Qt would otherwise guess the format, and a text that looks like HTML would be drawn as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(row.wordWrap);
    if (row.picture) {
        label->setPixmap(Artwork::Picture(*row.picture));
    } else {
        label->setText(row.text);
    }
    return label;
}

QWidget* MakeToolButton(const TControlRow& row, QWidget* parent) {
    auto* button = new QToolButton(parent);
    // A tool button's row must have a picture: value() throws where a label would fall back to its
    // text.
    const QPixmap image = Artwork::Picture(row.picture.value());
    button->setIcon(image);
    button->setIconSize(image.size());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget* MakeEdit(const TControlRow& row, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // Qt's default limit of 32767 characters would cut a longer stored value short when it is
    // shown.
    edit->setMaxLength(std::numeric_limits<int>::max());
    // The validator's parent must be the box itself: validate() reads it to see whether the box is
    // read-only, and it also deletes the validator.
    edit->setValidator(new TCodePageValidator(edit));
    if (row.kind == TControlKind::ReadOnlyEdit) {
        edit->setReadOnly(true);
        RenewAccessibleInterface(edit);
    }
    return edit;
}

QWidget* MakeButton(const TControlRow& row, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setText(row.text);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QWidget* MakePanel(const TControlRow& row, QWidget* parent) {
    auto* panel = new TBevelPanel(parent);
    panel->SetBevelOuter(TBevelCut::Raised);
    panel->SetBevelInner(row.look.inner);
    panel->SetBevelWidth(row.look.bevelWidth);
    panel->SetBorderWidth(row.look.borderWidth);
    panel->SetSunkenEdge(row.look.sunkenEdge);
    panel->SetColor(ColorOf(row.background));
    return panel;
}

QWidget* MakeGroupBox(const TControlRow& row, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setTitle(row.text);
    return box;
}

QWidget* MakeComboBox(const TControlRow& row, QWidget* parent) {
    auto* combo = new TSimpleComboBox(parent);
    combo->SetColor(ColorOf(row.background));
    combo->lineEdit()->setValidator(new TCodePageValidator(combo->lineEdit()));
    // Its text field and its list take the focus in its place, so they answer to its name.
    combo->lineEdit()->setAccessibleName(AccessibleNameOf(row));
    combo->listWidget()->setAccessibleName(AccessibleNameOf(row));
    return combo;
}

QWidget* MakeMemo(const TControlRow& row, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, ColorOf(row.background));
    // SetUpControl leaves a memo's text colour alone, so it is set here, and the row must give
    // both colours.
    palette.setColor(QPalette::Text, ColorOf(row.textColor));
    memo->setPalette(palette);
    memo->setPlainText(ReadmeLines().join('\n'));
    return memo;
}

QWidget* MakeCalendar(const TControlRow& row, QWidget* parent, QDate today) {
    auto* calendar = new TMonthCalendar(today, parent);
    calendar->setFocusPolicy(Qt::StrongFocus);
    calendar->SetColor(ColorOf(row.background));
    return calendar;
}

QWidget* MakeBevel(QWidget* parent) {
    auto* bevel = new TBevel(parent);
    bevel->SetShape(TBevelShape::Box);
    bevel->SetStyle(TBevelStyle::Lowered);
    return bevel;
}

}  // namespace

QColor ColorOf(const TColorRef& color) {
    if (const auto* rgb = std::get_if<QRgb>(&color)) {
        // The alpha byte is ignored: 0x00336699 gives an opaque colour with red 0x33, green 0x66
        // and blue 0x99.
        return QColor(*rgb);
    }
    // An unset colour holds neither alternative, so std::get throws; ask IsSet first where a row
    // may leave its colour out.
    return QApplication::palette().color(std::get<QPalette::ColorRole>(color));
}

bool IsSet(const TColorRef& color) {
    return !std::holds_alternative<std::monostate>(color);
}

void SetTextColor(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    // Labels draw with WindowText, text boxes with Text and buttons with ButtonText; children
    // without a colour of their own inherit all three.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, color);
    }
    control->setPalette(palette);
}

// None for the labels, the pictures and the other frames, which only show: the builder does not
// ask for them.
QString AccessibleNameOf(const TControlRow& row) {
    // The first one given wins: the accessible name, then the tooltip, then the caption. A button
    // with just the caption "Exit" is announced as "Exit".
    if (row.accessibleName != nullptr) {
        return row.accessibleName;
    }
    if (row.hint != nullptr) {
        return row.hint;
    }
    return WithoutAccessKeys(row.text);
}

void SetBackground(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, color);
    control->setPalette(palette);
    // Qt leaves a plain child widget's background unpainted, so without this the new Window colour
    // would not show.
    control->setAutoFillBackground(true);
}

QWidget* MakeControl(const TControlRow& row, QWidget* parent, const std::function<QDate()>& today,
                     std::unique_ptr<AudioDevice>& audio) {
    using enum TControlKind;
    switch (row.kind) {
        case Bevel:
            return MakeBevel(parent);
        case Picture:
        case Label:
            return MakeLabel(row, parent);
        case ToolButton:
            return MakeToolButton(row, parent);
        case StatusBar: {
            auto* bar = new TStatusBar(parent, kStatusPanelWidths);
            // Two widths are listed, so the row's text goes to panel 2; a third width would move
            // it to panel 3.
            bar->SetPanelText(kStatusPanelWidths.size(), row.text);
            return bar;
        }
        case Panel:
            return MakePanel(row, parent);
        case GroupBox:
            return MakeGroupBox(row, parent);
        case Edit:
        case ReadOnlyEdit:
            return MakeEdit(row, parent);
        case Button:
            return MakeButton(row, parent);
        case ComboBox:
            return MakeComboBox(row, parent);
        case Memo:
            return MakeMemo(row, parent);
        case Calendar:
            return MakeCalendar(row, parent, today());
        case MediaPlayer:
            // The caller's pointer is moved from, so a single media player row can have the
            // device.
            return new TMediaPlayerControl(parent, std::move(audio));
    }
    return nullptr;
}
