/*
 * Runs Qt's modal colour chooser; cancelling yields an invalid colour and leaves m_color
 * unchanged.
 */
#include "ui/controls/ColorDialog.h"

#include <QColorDialog>

bool TColorDialog::Execute(QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(m_color, parent);
    if (!chosen.isValid()) {
        return false;
    }
    m_color = chosen;
    return true;
}
