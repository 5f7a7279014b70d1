#pragma once
// Draws the program's own pictures with QPainter at the sizes the windows show them: the
// decorative pictures and illustrations, the tool-button images and the address book of the
// icons. Nothing is read from files. The build runs it (ui/tools/make_pictures.cpp,
// ui/tools/make_icons.cpp) and the program shows what it drew (EmbeddedPictures.h); the program
// itself draws nothing of this at run time. Needs a QGuiApplication for the pictures with text.
//
// The pictures marked "16 colours" use only the sixteen standard VGA colours and come as
// indexed images; the about box's picture is in true colour on a transparent background.

#include <QImage>

#include "ui/EmbeddedPictures.h"

namespace PictureDrawing {

// The decorative picture of the main window: the name over an address book, 235 x 86, 16 colours.
QImage MainPicture();
// The picture of the results panel, a contact card: 32 x 32, 16 colours.
QImage ResultsIcon();
// The read-me illustration, an open book: 54 x 32.
QImage ReadmePicture();
// The search-box illustration, a magnifier over a contact card: 40 x 30.
QImage SearchPicture();
// The erase confirmation's illustration, a waste bin: 30 x 32.
QImage ErasePicture();
// The about box's product picture, an address book and a quill: 174 x 94, transparent.
QImage AboutPicture();

// Tool-button images.
QImage AddNumberGlyph();        // 28 x 24: a telephone and a plus sign.
QImage EraseDatabaseGlyph();    // 16 x 16: a waste bin.
QImage SearchSurnameGlyph();    // 16 x 16: "N" (nume) and a magnifier.
QImage SearchGivenNameGlyph();  // 16 x 16: "P" (prenume) and a magnifier.
QImage ShowDatabaseGlyph();     // 16 x 16: a list of persons.
QImage ShowCalendarGlyph();     // 18 x 17: a calendar page.
QImage ExitGlyph();             // 16 x 16: an open door and an arrow leading out.

// The address book of the window icon and the desktop's icons, at any size, in true colour on a
// transparent background. Needs no application object.
QImage BookPicture(int size);

// The picture the program keeps as `picture`, drawn.
QImage Draw(TPicture picture);

}  // namespace PictureDrawing
