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
