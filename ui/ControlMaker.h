#pragma once
// Makes one control of the main window from its row of Form1Layout.h: a widget of the row's
// kind with what belongs to that kind (a label's text or picture, a panel's bevels, a box's
// validator, the read-me's text). It neither names nor places the control, nor shows, keeps or
// wires it; the builder does that for every kind alike, with the helpers below.

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

#include "media/AudioDevice.h"
#include "ui/Form1Layout.h"

class QColor;
class QWidget;

// `today` is asked for the calendar's day when the calendar is made; the media player takes
// `audio`.
QWidget* MakeControl(const TControlRow& row, QWidget* parent, const std::function<QDate()>& today,
                     std::unique_ptr<AudioDevice>& audio);

// A colour of a row: one of the palette's, or one of the system's.
QColor ColorOf(const TColorRef& color);
// Whether the row gives a colour at all (otherwise the parent's shows).
bool IsSet(const TColorRef& color);
// The text colour of a control and its children, for every role text is drawn in.
void SetTextColor(QWidget* control, const QColor& color);
// Fills a control's own background with a colour, under its children.
void SetBackground(QWidget* control, const QColor& color);
// What a screen reader announces for a control a user can reach, and for a panel that has a
// title.
QString AccessibleNameOf(const TControlRow& row);
