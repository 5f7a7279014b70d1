/*
 * Paints classic 3-D edges out of one-pixel strips in the palette's light and dark colours. TBevel
 * stores a shape and a style, and its setters schedule a repaint; paintEvent then turns the style
 * into a colour pair and the shape into frames or plain strips. DrawFrame3D returns the rectangle
 * left inside its rings, which lets DrawSunkenEdge nest a second ring in the first.
 */
#include "ui/controls/Bevel.h"

#include <QPainter>
#include <QPalette>

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
    // A bevel is decoration: clicks fall through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TBevel::SetShape(TBevelShape shape) {
    m_shape = shape;
    update();
}

void TBevel::SetStyle(TBevelStyle style) {
    m_style = style;
    update();
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    const bool lowered = m_style == TBevelStyle::Lowered;
    // Both references bind to the locals above, so neither colour is copied.
    const QColor& first = lowered ? shadow : highlight;
    const QColor& second = lowered ? highlight : shadow;
    const QRect whole = rect();

    switch (m_shape) {
        case TBevelShape::Box:
            DrawFrame3D(painter, whole, first, second, 1);
            break;
        case TBevelShape::Frame:
            // A groove (or ridge) is two plain rectangles, one pixel apart diagonally; the top-left
            // one is drawn last so that it wins where the two cross.
            DrawFrame3D(painter, whole.adjusted(1, 1, 0, 0), second, second, 1);
            DrawFrame3D(painter, whole.adjusted(0, 0, -1, -1), first, first, 1);
            break;
        case TBevelShape::HorizontalLine:
            painter.fillRect(QRect(0, 0, width(), 1), first);
            painter.fillRect(QRect(0, 1, width(), 1), second);
            break;
    }
}

QRect DrawFrame3D(QPainter& painter, const QRect& rect, const QColor& topLeft,
                  const QColor& bottomRight, int width) {
    QRect ring = rect;
    // Ends early once nothing is left to draw: a 3 by 3 rectangle with width 5 gets its outer
    // ring, then the centre pixel, and no more.
    for (int i = 0; i < width && ring.isValid(); ++i) {
        const int left = ring.left();
        const int top = ring.top();
        const int right = ring.right();
        const int bottom = ring.bottom();
        // QRect::right() is the last pixel inside, so for a width of 4 this strip covers x 0 to 2
        // and leaves x 3 to the right side.
        painter.fillRect(QRect(left, top, right - left, 1), topLeft);
        painter.fillRect(QRect(left, top, 1, bottom - top + 1), topLeft);
        painter.fillRect(QRect(right, top, 1, bottom - top + 1), bottomRight);
        painter.fillRect(QRect(left, bottom, right - left + 1, 1), bottomRight);
        ring.adjust(1, 1, -1, -1);
    }
    // Shrinks by the full width even if the loop ended early, so the result can be an invalid
    // rectangle.
    return rect.adjusted(width, width, -width, -width);
}

QRect DrawSunkenEdge(QPainter& painter, const QRect& rect, const QPalette& palette) {
    const QRect inner = DrawFrame3D(painter, rect, palette.color(QPalette::Dark),
                                    palette.color(QPalette::Light), 1);
    return DrawFrame3D(painter, inner, palette.color(QPalette::Shadow),
                       palette.color(QPalette::Midlight), 1);
}
