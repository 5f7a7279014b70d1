/*
 * Builds a small dialog whose children sit at absolute pixel positions in a window that cannot be
 * resized: an etched frame with a row of two buttons below it. The buttons end the dialog with
 * QDialog's accepted or rejected result.
 */
#include "ui/Unit2.h"

#include <QPushButton>

#include "ui/Fonts.h"
#include "ui/controls/Bevel.h"

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("OKBottomDlg");
    setWindowTitle("Dialog");
    setFixedSize(313, 214);
    setFont(DesignFont("MS Sans Serif", 11));

    Bevel1 = new TBevel(this);
    Bevel1->setObjectName("Bevel1");
    // Ends at x 305 of 313, so 8 pixels stay free on either side.
    Bevel1->setGeometry(8, 8, 297, 161);
    Bevel1->SetShape(TBevelShape::Frame);

    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(79, 180, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(159, 180, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(OKBtn, CancelBtn);
}
