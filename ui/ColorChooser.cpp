#include "ColorChooser.h"

#include "ColorDialog.h"

bool TQtColorChooser::Execute(TColorDialog& dialog, QWidget* parent) {
    return dialog.Execute(parent);
}
