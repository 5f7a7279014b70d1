#pragma once
// An OK/Cancel dialog that the program creates at start-up and never shows.

#include <QDialog>

class QPushButton;
class TBevel;

class TOKBottomDlg : public QDialog {
    Q_OBJECT

  public:
    explicit TOKBottomDlg(QWidget* parent = nullptr);

    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    TBevel* Bevel1;
};
