#pragma once
// A bevel: a 3-D box, an etched frame or an etched horizontal line, painted on its parent's
// surface in the classic look of light highlight and dark shadow lines. It only paints: it holds
// no children, takes neither the mouse nor the keyboard focus, and has no events of its own.
//
// The free functions below draw the same kind of 3-D lines for the other controls of this folder.

#include <QColor>
#include <QRect>
#include <QWidget>

class QPainter;
class QPalette;

// Box: a rectangle, shadow at the top and left and highlight at the bottom and right when
// lowered. Frame: a groove (lowered) or a ridge (raised) around the control. HorizontalLine: the
// same groove or ridge as a two-pixel line along the control's top edge.
enum class TBevelShape { Box, Frame, HorizontalLine };
enum class TBevelStyle { Lowered, Raised };

class TBevel : public QWidget {
    Q_OBJECT

  public:
    explicit TBevel(QWidget* parent = nullptr);

    void SetShape(TBevelShape shape);
    TBevelShape Shape() const { return m_shape; }
    void SetStyle(TBevelStyle style);
    TBevelStyle Style() const { return m_style; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TBevelShape m_shape = TBevelShape::Box;
    TBevelStyle m_style = TBevelStyle::Lowered;
};

// Draws `width` nested one-pixel rectangles from the outside of `rect` inwards: the top and left
// sides in `topLeft`, the bottom and right sides in `bottomRight` (which also takes the top-right
// and bottom-left corners). Returns the part of `rect` inside them.
QRect DrawFrame3D(QPainter& painter, const QRect& rect, const QColor& topLeft,
                  const QColor& bottomRight, int width);

// Draws the two-pixel sunken edge of a control with a single border: an outer ring of shadow
// over highlight and an inner ring of dark shadow over light, taken from `palette`. Returns the
// part of `rect` inside the edge.
QRect DrawSunkenEdge(QPainter& painter, const QRect& rect, const QPalette& palette);

// The width of the sunken edge that DrawSunkenEdge draws.
inline constexpr int SunkenEdgeWidth = 2;
