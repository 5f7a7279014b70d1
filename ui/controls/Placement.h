#pragma once
// Where the program's windows appear: centred on the screen they are shown on, but never with
// their title bar or menu off it. Placement does not resize a window, so a window larger than
// the screen is cut off at its right or bottom edge, where the user can still move it from.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner for a window whose frame (title bar and borders included) has the given
// size, on a screen whose free area is `available`. Along each direction the frame is centred
// when it fits the free area; where it does not, its top or left edge lies on the area's, since
// a centred frame would push the title bar, the menu and the first tool buttons off the screen.
QPoint PlacedTopLeft(QSize frame, const QRect& available);

// Moves a shown window to PlacedTopLeft on its screen's free area.
void CentreOnScreen(QWidget* window);
