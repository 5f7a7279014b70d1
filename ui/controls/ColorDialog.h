#pragma once
// The colour chooser of the main window: holds the colour it opens with and, once the user has
// confirmed, the colour chosen. It shows the system's colour dialog only while it is executed.

#include <QColor>
#include <QObject>

class QWidget;

class TColorDialog : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    QColor Color() const { return m_color; }
    void SetColor(const QColor& color) { m_color = color; }

    // Shows the chooser modally; true when the user confirmed a colour, which Color() then holds.
    bool Execute(QWidget* parent);

  private:
    QColor m_color = Qt::black;
};
