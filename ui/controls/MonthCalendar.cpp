#include "ui/controls/MonthCalendar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/controls/Bevel.h"

namespace {

// The keys with which a user would move through a calendar; they are taken and ignored.
bool MovesThroughDays(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Space:
            return true;
        default:
            return false;
    }
}

// Qt numbers the days of the week from Monday (1) to Sunday (7); column 0 is Sunday.
int DayOfWeekOfColumn(int column) {
    return column == 0 ? 7 : column;
}

}  // namespace

TMonthCalendar::TMonthCalendar(QWidget* parent) : TMonthCalendar(QDate::currentDate(), parent) {}

TMonthCalendar::TMonthCalendar(QDate today, QWidget* parent)
    : QWidget(parent), m_selected(today), m_color(palette().color(QPalette::Base)) {
    setFocusPolicy(Qt::StrongFocus);
}

void TMonthCalendar::SetColor(const QColor& color) {
    m_color = color;
    update();
}

QString TMonthCalendar::HeadingText(int column) const {
    return locale().dayName(DayOfWeekOfColumn(column), QLocale::ShortFormat);
}

QDate TMonthCalendar::DateAt(int row, int column) const {
    if (row < 1 || row >= Rows || column < 0 || column >= Columns) {
        return {};
    }
    // The first of the month stands in the first week row, under its own day name.
    const QDate first(m_selected.year(), m_selected.month(), 1);
    const int firstColumn = first.dayOfWeek() % 7;
    const int day = (row - 1) * Columns + column - firstColumn + 1;
    if (day < 1 || day > first.daysInMonth()) {
        return {};
    }
    return first.addDays(day - 1);
}

QRect TMonthCalendar::CellRect(int row, int column) const {
    // The cells share the inside of the edge evenly; the pixels that do not divide by seven go
    // one each to some of the cells rather than to an empty strip at the right or bottom.
    const QRect inside =
        rect().adjusted(SunkenEdgeWidth, SunkenEdgeWidth, -SunkenEdgeWidth, -SunkenEdgeWidth);
    const auto edge = [](int start, int length, int index, int parts) {
        return start + length * index / parts;
    };
    const int left = edge(inside.left(), inside.width(), column, Columns);
    const int right = edge(inside.left(), inside.width(), column + 1, Columns);
    const int top = edge(inside.top(), inside.height(), row, Rows);
    const int bottom = edge(inside.top(), inside.height(), row + 1, Rows);
    return QRect(left, top, right - left, bottom - top);
}

void TMonthCalendar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole inside takes the grid-line colour first; each cell then leaves a one-pixel line
    // free at its right and bottom.
    painter.fillRect(DrawSunkenEdge(painter, rect(), palette()), palette().color(QPalette::Mid));
    for (int column = 0; column < Columns; ++column) {
        PaintHeading(painter, column);
        for (int row = 1; row < Rows; ++row) {
            PaintDay(painter, row, column);
        }
    }
}

void TMonthCalendar::PaintHeading(QPainter& painter, int column) const {
    const QRect cell = CellRect(0, column);
    painter.fillRect(cell, palette().color(QPalette::Button));
    const QRect inside = DrawFrame3D(painter, cell, palette().color(QPalette::Light),
                                     palette().color(QPalette::Dark), 1);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(inside, Qt::AlignCenter, HeadingText(column));
}

void TMonthCalendar::PaintDay(QPainter& painter, int row, int column) const {
    const QRect cell = CellRect(row, column).adjusted(0, 0, -1, -1);
    const QDate date = DateAt(row, column);
    const bool selected = date.isValid() && date == m_selected;
    QColor text =
        m_color.lightness() < 128 ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    QColor fill = m_color;
    if (selected) {
        fill = palette().color(QPalette::Highlight);
        text = palette().color(QPalette::HighlightedText);
    }
    painter.fillRect(cell, fill);
    if (!date.isValid()) {
        return;
    }
    painter.setPen(text);
    painter.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
    if (selected && hasFocus()) {
        painter.setPen(QPen(text, 1, Qt::DotLine));
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
    }
}

void TMonthCalendar::mousePressEvent(QMouseEvent* event) {
    // A click may bring the focus here (the focus policy does that) but selects nothing.
    event->accept();
}

void TMonthCalendar::keyPressEvent(QKeyEvent* event) {
    if (MovesThroughDays(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TMonthCalendar::focusInEvent(QFocusEvent* event) {
    update();  // The selected day shows a focus frame while the control has the focus.
    QWidget::focusInEvent(event);
}

void TMonthCalendar::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void TMonthCalendar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        update();
    }
    QWidget::changeEvent(event);
}
