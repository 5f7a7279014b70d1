#pragma once
// A status bar of text panels with lowered bevels, each of a fixed width but the last, which
// reaches the right edge, and a size grip at its right end. The owner places it; it does not
// align itself. A screen reader is told when a panel's text changes.

#include <QStringList>
#include <QVector>
#include <QWidget>

class QSizeGrip;

class TStatusBar : public QWidget {
    Q_OBJECT

  public:
    // The widths of every panel but the last.
    TStatusBar(QWidget* parent, QVector<int> fixedWidths);

    int PanelCount() const { return static_cast<int>(m_texts.size()); }
    QString PanelText(int panel) const { return m_texts.value(panel); }
    void SetPanelText(int panel, const QString& text);
    // The panel's rectangle in the bar's coordinates.
    QRect PanelRect(int panel) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QVector<int> m_fixedWidths;
    QStringList m_texts;
    QSizeGrip* m_grip;
};
