#pragma once
// A panel in the classic 3-D look: a background colour, an optional sunken edge outermost, an
// outer and an inner bevel of one shared width, and a gap of the background colour between the
// two bevels. It shows no caption and arranges nothing: its children are placed by the caller
// with setGeometry, relative to the panel's top-left corner, and stay where they are put.

#include <QColor>
#include <QPoint>
#include <QWidget>

enum class TBevelCut { None, Raised, Lowered };

class TBevelPanel : public QWidget {
    Q_OBJECT

  public:
    explicit TBevelPanel(QWidget* parent = nullptr);

    void SetBevelOuter(TBevelCut cut);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelInner(TBevelCut cut);
    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelWidth(int width);
    int BevelWidth() const { return m_bevelWidth; }
    // The gap between the outer and the inner bevel, in the background colour.
    void SetBorderWidth(int width);
    int BorderWidth() const { return m_borderWidth; }
    // The two-pixel sunken edge of a panel with a single border, drawn outside both bevels.
    void SetSunkenEdge(bool on);
    bool SunkenEdge() const { return m_sunkenEdge; }

    // The background colour. It is the panel's window colour, so children without a background
    // of their own (labels) show it too.
    void SetColor(const QColor& color);
    QColor Color() const;

    // Where the area inside the sunken edge begins: (2, 2) with the edge, (0, 0) without. A
    // caller that counts child places from inside the edge adds this to them.
    QPoint ClientOrigin() const;

    // A panel that asks before something that cannot be undone: a screen reader announces it as
    // an alert when it is shown. It looks the same.
    void SetAlert(bool on) { m_alert = on; }
    bool Alert() const { return m_alert; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    TBevelCut m_bevelOuter = TBevelCut::Raised;
    TBevelCut m_bevelInner = TBevelCut::None;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    bool m_sunkenEdge = false;
    bool m_alert = false;
};
