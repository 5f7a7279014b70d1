#pragma once
// The program's own pictures at the sizes the windows show them: the decorative pictures and
// illustrations, the tool-button images and the window icon. The build drew them
// (PictureDrawing.h); these hand out the drawn pixels and draw nothing. Nothing here knows where
// a picture is shown.
//
// The pictures of the main window marked "16 colours" use only the sixteen standard VGA colours;
// the about box's picture is in true colour on a transparent background.

#include <QIcon>
#include <QPixmap>

namespace Artwork {

// The decorative picture of the main window: the name over an address book, 235 x 86, 16 colours.
QPixmap MainPicture();
// The picture of the results panel, a contact card: 32 x 32, 16 colours.
QPixmap ResultsIcon();
// The read-me illustration, an open book: 54 x 32.
QPixmap ReadmePicture();
// The search-box illustration, a magnifier over a contact card: 40 x 30.
QPixmap SearchPicture();
// The erase confirmation's illustration, a waste bin: 30 x 32.
QPixmap ErasePicture();
// The about box's product picture, an address book and a quill: 174 x 94, transparent.
QPixmap AboutPicture();

// Tool-button images.
QPixmap AddNumberGlyph();        // 28 x 24: a telephone and a plus sign.
QPixmap EraseDatabaseGlyph();    // 16 x 16: a waste bin.
QPixmap SearchSurnameGlyph();    // 16 x 16: "N" (nume) and a magnifier.
QPixmap SearchGivenNameGlyph();  // 16 x 16: "P" (prenume) and a magnifier.
QPixmap ShowDatabaseGlyph();     // 16 x 16: a list of persons.
QPixmap ShowCalendarGlyph();     // 18 x 17: a calendar page.
QPixmap ExitGlyph();             // 16 x 16: an open door and an arrow leading out.

// The window icon, an address book, with 32 x 32, 20 x 20 and 16 x 16 images.
QIcon WindowIcon();

}  // namespace Artwork
