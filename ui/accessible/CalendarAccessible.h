#pragma once
// The month sheet as a screen reader sees it: a read-only table of seven columns under the day
// names (Sunday first, as shown) and six week rows, each day a cell named by its date, today's
// cell selected; the month and year are its description. Nothing a client asks selects another
// day, as nothing a user does.

#include <QAccessibleWidget>

#include "ui/accessible/VirtualItem.h"

class TMonthCalendar;

class TCalendarAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit TCalendarAccessible(TMonthCalendar* calendar);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    // The day names, then the days row by row.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // The day-name heading over `column`, as a part of the table.
    QAccessibleInterface* HeadingAt(int column) const;

  private:
    TMonthCalendar* Calendar() const;

    TVirtualItems m_items;
};
