/*
 * Forwards to the dialog's own Execute and returns its answer unchanged.
 */
#include "ui/ColorChooser.h"

#include "ui/controls/ColorDialog.h"

bool TQtColorChooser::Execute(TColorDialog& dialog, QWidget* parent) {
    return dialog.Execute(parent);
}
