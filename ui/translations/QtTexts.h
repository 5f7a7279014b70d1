#pragma once
// Qt's own texts that the program can show (the colour chooser, the text boxes' context menu, the
// dialog buttons) in Romanian, like the rest of the program, whatever the desktop's language.
// It changes no locale: the calendar's day names and the clock still follow the user's.

class QCoreApplication;
class QTranslator;

// Installs the Romanian catalogue built into the program on `application`, which owns it from
// then on, and keeps Qt to its own dialogs, whose texts these are: a desktop's colour chooser
// would speak the desktop's language. The catalogue, or null when it cannot be read.
QTranslator* InstallQtTexts(QCoreApplication& application);
