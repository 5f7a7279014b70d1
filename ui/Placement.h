#pragma once
// Where the program's windows appear: centred on the screen they are shown on.

class QWidget;

// Moves a shown window so that its frame is centred on its screen's free area.
void CentreOnScreen(QWidget* window);
