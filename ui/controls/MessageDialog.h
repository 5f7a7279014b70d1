#pragma once
// A modal message box: a caption, an optional standard icon, a text wrapped to at most half the
// screen's width, and push buttons in the order given, one pressed by Enter and one by Esc.
// The buttons are laid out by the box itself, so their order never depends on the desktop's
// conventions. Closing the box with its close box presses no button.

#include <QDialog>
#include <QStringList>
#include <QStyle>

class TMessageDialog : public QDialog {
    Q_OBJECT

  public:
    enum class Icon { None, Stop, Question, Information };

    TMessageDialog(QWidget* parent, const QString& caption, Icon icon, const QString& text,
                   const QStringList& buttons, int enterButton, int escapeButton);

    // The index of the pressed button, or -1 when the box was closed otherwise.
    int Run();
    int Pressed() const { return m_pressed; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void Press(int index);

    int m_enterButton;
    int m_escapeButton;
    int m_pressed = -1;
};
