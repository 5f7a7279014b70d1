#pragma once
// A simple-style combo box: a one-line text field above a list that is always open, the two
// filling the control. The list keeps its entries in the order they are inserted (it never
// sorts); every entry is ItemHeight pixels high. The control is one stop in the tab order, its
// text field; Up, Down, Page Up and Page Down in the text field move through the list.
//
// Change() reports what the user does, never what the program does:
// - when the user picks an entry (a click, the arrow keys, typing in the list), the entry's
//   label is first put into the text field, then Change() is raised;
// - when the user edits the text field (typing, deleting, pasting), Change() is raised after the
//   edit. The list then selects the first entry from the top whose label equals the new text
//   exactly, case included, and no entry when none does; ItemIndex() reports that selection.
// SetText, SetItemIndex, InsertItem and Clear never raise Change().
// Whatever puts a text into the text field leaves its cursor at the start, so that a label
// wider than the field shows its beginning.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;

class TSimpleComboBox : public QWidget {
    Q_OBJECT

  public:
    static constexpr int ItemHeight = 20;

    explicit TSimpleComboBox(QWidget* parent = nullptr);

    int Count() const;
    // Inserts an entry so that it stands at `index`; 0 puts it on top. An index below 0 counts
    // as 0, one past the end as Count().
    void InsertItem(int index, const QString& label);
    // Inserts the entries, in their order, so that the first stands at `index`, and lays the
    // list out at once: a list filled this way is drawn once, with its entries and scroll bar,
    // and not a second time when a layout left for later catches up with it.
    void InsertItems(int index, const QStringList& labels);
    // The label of entry `index`, or an empty text when there is no such entry.
    QString Item(int index) const;
    // Removes every entry; the text field keeps its text.
    void Clear();

    QString Text() const;
    // Replaces the text of the text field; the selection of the list stays as it is.
    void SetText(const QString& text);

    // The selected entry, or -1 when none is selected.
    int ItemIndex() const;
    // Selects entry `index` and puts its label into the text field; an index outside the list
    // selects nothing and empties the text field.
    void SetItemIndex(int index);

    // The background of the text field and of the list.
    void SetColor(const QColor& color);
    QColor Color() const;

    QLineEdit* lineEdit() const { return m_edit; }
    QListWidget* listWidget() const { return m_list; }

  signals:
    void Change();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowInTextField(const QString& text, bool selected);
    void SelectWithoutNotice(int index);
    void OnListSelectionChanged();
    void OnTextEdited(const QString& text);

    QLineEdit* m_edit;
    QListWidget* m_list;
    // Set while the program itself changes the selection, so that the change is not taken for
    // the user's pick.
    bool m_selectingByProgram = false;
};
