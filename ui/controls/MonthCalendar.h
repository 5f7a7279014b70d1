#pragma once
// A read-only month sheet: seven columns, Sunday first, and seven rows, the locale's short day
// names over six week rows. It shows the month of one day, today as of the moment the control is
// made, with that day selected, and cells sized to fill the control inside its sunken edge.
// Days of the neighbouring months are left empty. There is no navigation, no scroll bar and no
// week number, and nothing the user does changes the selected day: the control takes the focus
// but ignores clicks and keys.
//
// The day names follow the widget's locale (QWidget::setLocale), which is the system's unless
// set otherwise.

#include <QColor>
#include <QDate>
#include <QRect>
#include <QString>
#include <QWidget>

class TMonthCalendar : public QWidget {
    Q_OBJECT

  public:
    static constexpr int Columns = 7;
    static constexpr int Rows = 7;  // The day-name row and six week rows.

    explicit TMonthCalendar(QWidget* parent = nullptr);
    // Shows the month of `today` with that day selected, as if it were the current date.
    explicit TMonthCalendar(QDate today, QWidget* parent = nullptr);

    QDate SelectedDate() const { return m_selected; }

    // The background of the day cells; their numbers are drawn in white on a dark colour and in
    // the window-text colour on a light one.
    void SetColor(const QColor& color);
    QColor Color() const { return m_color; }

    // The short day name over `column` (0 is Sunday).
    QString HeadingText(int column) const;
    // The day shown in week row `row` (1 to 6, under the day-name row 0) and `column`; an
    // invalid date for an empty cell.
    QDate DateAt(int row, int column) const;
    // Where the cell of `row` (0 is the day-name row) and `column` lies in the control.
    QRect CellRect(int row, int column) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void PaintHeading(QPainter& painter, int column) const;
    void PaintDay(QPainter& painter, int row, int column) const;

    QDate m_selected;
    QColor m_color;
};
