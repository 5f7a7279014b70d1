#pragma once
// The program's message boxes behind one small interface, so that the main window can be
// driven in tests by a stand-in that records what it was asked and answers at once, while the
// program shows the real modal boxes.

#include <QString>

class QWidget;

// The captions of the boxes: the plain message and the error report bear the application
// title, the other two a fixed word.
QString MessageCaption();
inline constexpr const char* kConfirmCaption = "Confirm";
inline constexpr const char* kInformCaption = "Information";

class TMessageBoxes {
  public:
    virtual ~TMessageBoxes() = default;

    // The plain message: the application title as caption, no icon, an OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // The confirmation: "Confirm", the question mark, "&Yes" and "&No". True only for Yes.
    virtual bool Confirm(const QString& text) = 0;
    // The information: "Information", the information sign, an OK button.
    virtual void Inform(const QString& text) = 0;
    // The error report: the application title as caption, the stop icon, an OK button.
    virtual void ReportError(const QString& text) = 0;
};

// The real boxes, modal over the given parent.
class TQtMessageBoxes : public TMessageBoxes {
  public:
    explicit TQtMessageBoxes(QWidget* parent) : m_parent(parent) {}

    void ShowMessage(const QString& text) override;
    bool Confirm(const QString& text) override;
    void Inform(const QString& text) override;
    void ReportError(const QString& text) override;

  private:
    QWidget* m_parent;
};
