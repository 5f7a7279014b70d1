/*
 * Presents the calendar as a flat list of virtual items that is also read as a table. The
 * constructor gives m_items a maker for each index; child, childAt, HeadingAt and cellAt turn
 * their arguments into such an index and ask m_items. Indexes 0 to 6 are the headings, and the
 * days follow row by row. The items keep just their index and read dates, texts and rectangles
 * from the calendar when asked. Two row counts meet here: the calendar's row 0 holds the headings,
 * while the table's row 0 is the first week, hence the "+ 1" wherever a table row is passed to the
 * calendar.
 */
#include "ui/accessible/CalendarAccessible.h"

#include "ui/controls/MonthCalendar.h"

namespace {

constexpr int kColumns = TMonthCalendar::Columns;
// The calendar's Rows includes the heading row, so the weeks are one fewer.
constexpr int kWeeks = TMonthCalendar::Rows - 1;

// The cast is unchecked; it holds because TCalendarAccessible makes these items with its own
// TMonthCalendar.
const TMonthCalendar* CalendarOf(const QWidget* control) {
    return static_cast<const TMonthCalendar*>(control);
}

// A day name over its column.
class THeadingAccessible : public TVirtualItem {
  public:
    using TVirtualItem::TVirtualItem;

    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QString text(QAccessible::Text t) const override {
        if (Control() == nullptr) {
            return {};
        }
        if (t == QAccessible::Name) {
            return CalendarOf(Control())->HeadingText(Index());
        }
        if (t == QAccessible::Description) {
            // Qt counts the days of the week from Monday (1); column 0 is Sunday.
            return Control()->locale().dayName(Index() == 0 ? 7 : Index(), QLocale::LongFormat);
        }
        return {};
    }

  protected:
    // Row 0 of the calendar is the row of headings.
    QRect LocalRect() const override { return CalendarOf(Control())->CellRect(0, Index()); }
};

// A cell of a week row: a day of the month, named by its full date, or an empty cell.
class TDayAccessible : public TVirtualItem, public QAccessibleTableCellInterface {
  public:
    TDayAccessible(QWidget* calendar, int index, const TCalendarAccessible* table)
        : TVirtualItem(calendar, index), m_table(table) {}

    // The cast to the cell interface must come before the conversion to void*: it is the second
    // base, so its address differs from that of the object itself.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QString text(QAccessible::Text t) const override {
        // An empty cell has no valid date, and so neither name nor value.
        const QDate date = Date();
        if (!date.isValid()) {
            return {};
        }
        if (t == QAccessible::Name) {
            return Control()->locale().toString(date, QLocale::LongFormat);
        }
        if (t == QAccessible::Value) {
            return QString::number(date.day());
        }
        return {};
    }
    QAccessible::State state() const override {
        QAccessible::State state = TVirtualItem::state();
        state.selectable = Date().isValid();
        state.selected = isSelected();
        return state;
    }

    bool isSelected() const override {
        const QDate date = Date();
        // Validity is tested first because two invalid dates compare equal, which would mark an
        // empty cell as selected.
        return date.isValid() && date == CalendarOf(Control())->SelectedDate();
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return {m_table->HeadingAt(columnIndex())};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Index() counts from the first day cell, not from the first heading: 9 is column 2 (9 % 7) of
    // week row 1 (9 / 7).
    int columnIndex() const override { return Index() % kColumns; }
    int rowIndex() const override { return Index() / kColumns; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  protected:
    QRect LocalRect() const override {
        return CalendarOf(Control())->CellRect(rowIndex() + 1, columnIndex());
    }

  private:
    QDate Date() const {
        return Control() == nullptr ? QDate()
                                    : CalendarOf(Control())->DateAt(rowIndex() + 1, columnIndex());
    }

    const TCalendarAccessible* m_table;
};

}  // namespace

// The maker takes the headings off the index before it makes a day: child 6 is the last heading,
// child 7 is day cell 0, and child 16 is day cell 9. Each day cell gets this table so that it can
// name its column's heading.
TCalendarAccessible::TCalendarAccessible(TMonthCalendar* calendar)
    : QAccessibleWidget(calendar, QAccessible::Table),
      m_items([this, calendar](int index) -> QAccessibleInterface* {
          if (index < kColumns) {
              return new THeadingAccessible(calendar, index);
          }
          return new TDayAccessible(calendar, index - kColumns, this);
      }) {}

TMonthCalendar* TCalendarAccessible::Calendar() const {
    return static_cast<TMonthCalendar*>(widget());
}

void* TCalendarAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

QString TCalendarAccessible::text(QAccessible::Text t) const {
    // A description set on the widget itself wins over the month and year.
    if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
        // The month and year of the sheet, in the calendar's own language.
        const QDate shown = Calendar()->SelectedDate();
        // The standalone form is the month's name as used without a day, which differs in some
        // languages.
        return widget()->locale().standaloneMonthName(shown.month(), QLocale::LongFormat) + ' ' +
               QString::number(shown.year());
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State TCalendarAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
}

int TCalendarAccessible::childCount() const {
    // 7 headings and 6 weeks of 7 days make 49 children.
    return kColumns + kWeeks * kColumns;
}

QAccessibleInterface* TCalendarAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return m_items.At(index);
}

int TCalendarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return m_items.IndexOf(child);
}

QAccessibleInterface* TCalendarAccessible::childAt(int x, int y) const {
    // The client gives screen coordinates, while the cells' rectangles are the calendar's own. The
    // search runs over the calendar's rows, headings included, so row 2, column 3 is child 2 * 7 +
    // 3 = 17. A point outside the cells gives none.
    const QPoint local = Calendar()->mapFromGlobal(QPoint(x, y));
    for (int row = 0; row < TMonthCalendar::Rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (Calendar()->CellRect(row, column).contains(local)) {
                return m_items.At(row * kColumns + column);
            }
        }
    }
    return nullptr;
}

QAccessibleInterface* TCalendarAccessible::HeadingAt(int column) const {
    return column >= 0 && column < kColumns ? m_items.At(column) : nullptr;
}

// Row and column count the week cells alone. Cell (1, 2) is item 7 + 7 + 2 = 16, the same one that
// child(16) gives.
QAccessibleInterface* TCalendarAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= kWeeks || column < 0 || column >= kColumns) {
        return nullptr;
    }
    return m_items.At(kColumns + row * kColumns + column);
}

int TCalendarAccessible::selectedCellCount() const {
    return static_cast<int>(selectedCells().size());
}

// Stops at the first cell that holds the selected date, so the list has one cell at most;
// selectedCellCount relies on this list.
QList<QAccessibleInterface*> TCalendarAccessible::selectedCells() const {
    for (int row = 0; row < kWeeks; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (Calendar()->DateAt(row + 1, column) == Calendar()->SelectedDate()) {
                return {cellAt(row, column)};
            }
        }
    }
    return {};
}

QString TCalendarAccessible::columnDescription(int column) const {
    return column >= 0 && column < kColumns ? Calendar()->HeadingText(column) : QString();
}

int TCalendarAccessible::columnCount() const {
    return kColumns;
}

// The headings are not counted as a row; this must agree with the range that cellAt accepts.
int TCalendarAccessible::rowCount() const {
    return kWeeks;
}
