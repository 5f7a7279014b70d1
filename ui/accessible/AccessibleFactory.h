#pragma once
// Hands Qt the program's own accessibility interfaces for the controls Qt does not describe as
// a sighted user sees them: the status bar, the calendar, the panels, the results' combo box,
// the read-only boxes, and the buttons and menu entries of the main window, whose presses by a
// screen reader answer at once. Every other object keeps Qt's own interface.

#include <QString>

class QAccessibleInterface;
class QObject;

// Installs the factory; once is enough, a second call changes nothing.
void InstallAccessibleInterfaces();

// The program's own interface for `object` of class `className`, or none for Qt's own.
QAccessibleInterface* MakeAccessibleInterface(const QString& className, QObject* object);

// Qt keeps the interface it made for an object when first asked, and a box is asked about as it
// is made, before it is made read-only; this lets that interface go, so that the next question
// gets the one of the box as it is now.
void RenewAccessibleInterface(QObject* object);
