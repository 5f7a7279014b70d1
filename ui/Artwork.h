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

#include "ui/EmbeddedPictures.h"

namespace Artwork {

// The picture as the build drew it (the list and each picture's size: EmbeddedPictures.h and
// PictureDrawing.h).
QPixmap Picture(TPicture picture);

// The window icon, an address book, with 32 x 32, 20 x 20 and 16 x 16 images.
QIcon WindowIcon();

}  // namespace Artwork
