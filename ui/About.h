#pragma once
// The about box: the product's name, version and credit over its picture, and an OK button that
// Enter and Esc press as well. It lives only while ShowAboutBox shows it.

#include <QDialog>

class QLabel;
class QPushButton;
class TBevel;

class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QPushButton* OKButton;
    TBevel* Bevel1;
    QLabel* Version;
    QLabel* Image1;
    QLabel* Quillo;
    QLabel* copyright;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// Creates the about box, shows it modally and frees it when it closes, whatever happens while
// it is shown.
void ShowAboutBox(QWidget* owner);
