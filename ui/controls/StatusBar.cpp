#include "ui/controls/StatusBar.h"

#include <QAccessible>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QSizeGrip>

namespace {
constexpr int kGap = 2;  // between the bevel of one panel and the next
}

TStatusBar::TStatusBar(QWidget* parent, QVector<int> fixedWidths)
    : QWidget(parent), m_fixedWidths(std::move(fixedWidths)), m_grip(new QSizeGrip(this)) {
    for (int i = 0; i <= m_fixedWidths.size(); ++i) {
        m_texts.append(QString());
    }
    m_grip->setObjectName("SizeGrip");
    // The bar paints every pixel of what it repaints, so nothing beneath it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStatusBar::SetPanelText(int panel, const QString& text) {
    if (panel < 0 || panel >= m_texts.size() || m_texts[panel] == text) {
        return;
    }
    m_texts[panel] = text;
    update(PanelRect(panel));
    // A screen reader reads each panel as a part of the bar named by its text.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    changed.setChild(panel);
    QAccessible::updateAccessibility(&changed);
}

QRect TStatusBar::PanelRect(int panel) const {
    int left = 0;
    for (int i = 0; i < panel && i < m_fixedWidths.size(); ++i) {
        left += m_fixedWidths[i];
    }
    const int right = panel < m_fixedWidths.size() ? left + m_fixedWidths[panel] : width();
    return QRect(left, kGap, std::max(0, right - left - kGap), height() - kGap);
}

// Only the panels in the area to repaint are drawn: the clock's tick repaints its own panel,
// and laying out the other panels' texts for it would cost more than the rest of the tick.
void TStatusBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The bar has a colour of its own, the button face, whatever colour the window is given.
    painter.fillRect(event->rect(), QApplication::palette().color(QPalette::Button));
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    for (int i = 0; i < m_texts.size(); ++i) {
        const QRect r = PanelRect(i);
        if (r.width() <= 0 || !event->region().intersects(r)) {
            continue;
        }
        painter.setPen(shadow);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(light);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r.adjusted(3, 1, -3, -1), Qt::AlignVCenter | Qt::AlignLeft, m_texts[i]);
    }
}

void TStatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize grip = m_grip->sizeHint();
    m_grip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(),
                        grip.height());
}
