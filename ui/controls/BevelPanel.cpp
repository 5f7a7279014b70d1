#include "ui/controls/BevelPanel.h"

#include <QAccessible>
#include <QPainter>
#include <QPalette>
#include <QShowEvent>
#include <algorithm>

#include "ui/controls/Bevel.h"

namespace {

// Draws one bevel of the panel, if it has one, and returns the area left inside it.
QRect DrawBevel(QPainter& painter, const QRect& rect, TBevelCut cut, int width,
                const QPalette& palette) {
    if (cut == TBevelCut::None) {
        return rect;
    }
    const QColor highlight = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Dark);
    const bool raised = cut == TBevelCut::Raised;
    return DrawFrame3D(painter, rect, raised ? highlight : shadow, raised ? shadow : highlight,
                       width);
}

}  // namespace

TBevelPanel::TBevelPanel(QWidget* parent) : QWidget(parent) {}

void TBevelPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt tells a screen reader that the panel shows; an alert is also announced as one.
    if (m_alert && !event->spontaneous()) {
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void TBevelPanel::SetBevelOuter(TBevelCut cut) {
    m_bevelOuter = cut;
    update();
}

void TBevelPanel::SetBevelInner(TBevelCut cut) {
    m_bevelInner = cut;
    update();
}

void TBevelPanel::SetBevelWidth(int width) {
    // At least one pixel, so a bevel is switched off through TBevelCut::None and not through its
    // width.
    m_bevelWidth = std::max(width, 1);
    update();
}

void TBevelPanel::SetBorderWidth(int width) {
    // A negative gap would push the inner bevel outwards over the outer one.
    m_borderWidth = std::max(width, 0);
    update();
}

void TBevelPanel::SetSunkenEdge(bool on) {
    m_sunkenEdge = on;
    update();
}

void TBevelPanel::SetColor(const QColor& color) {
    // Changes a copy of the current palette, which keeps the other colours that the bevels are
    // drawn with.
    QPalette changed = palette();
    changed.setColor(QPalette::Window, color);
    setPalette(changed);
    update();
}

QColor TBevelPanel::Color() const {
    return palette().color(QPalette::Window);
}

QPoint TBevelPanel::ClientOrigin() const {
    return m_sunkenEdge ? QPoint(SunkenEdgeWidth, SunkenEdgeWidth) : QPoint(0, 0);
}

void TBevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect();
    painter.fillRect(area, Color());
    if (m_sunkenEdge) {
        area = DrawSunkenEdge(painter, area, palette());
    }
    // With the sunken edge, an outer bevel of width 1 and a border of 3, the inner bevel starts 2
    // + 1 + 3 = 6 pixels in.
    area = DrawBevel(painter, area, m_bevelOuter, m_bevelWidth, palette());
    // The gap between the bevels is already filled with the background colour.
    area.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    DrawBevel(painter, area, m_bevelInner, m_bevelWidth, palette());
}
