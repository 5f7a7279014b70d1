#include "ui/controls/SimpleComboBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Gives every entry of the list the same fixed height, whatever the font.
class FixedHeightDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(TSimpleComboBox::ItemHeight);
        return size;
    }
};

// The keys that the text field hands on to the list, as in a simple combo box of the classic
// toolkits; every other key stays with the text field.
bool MovesThroughList(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

}  // namespace

TSimpleComboBox::TSimpleComboBox(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_list(new QListWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_list, 1);

    m_list->setItemDelegate(new FixedHeightDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text field is the control's tab stop; the list takes the focus only when clicked. The
    // control itself takes the focus (and hands it to the text field) so that callers can give
    // it a place in the tab order.
    m_list->setFocusPolicy(Qt::ClickFocus);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_edit);

    m_edit->installEventFilter(this);
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            &TSimpleComboBox::OnListSelectionChanged);
    connect(m_edit, &QLineEdit::textEdited, this, &TSimpleComboBox::OnTextEdited);
}

int TSimpleComboBox::Count() const {
    return m_list->count();
}

void TSimpleComboBox::InsertItem(int index, const QString& label) {
    const QScopedValueRollback<bool> byProgram(m_selectingByProgram, true);
    m_list->insertItem(std::clamp(index, 0, Count()), label);
}

void TSimpleComboBox::InsertItems(int index, const QStringList& labels) {
    const QScopedValueRollback<bool> byProgram(m_selectingByProgram, true);
    m_list->insertItems(std::clamp(index, 0, Count()), labels);
    m_list->doItemsLayout();
}

QString TSimpleComboBox::Item(int index) const {
    const QListWidgetItem* item = m_list->item(index);
    return item != nullptr ? item->text() : QString();
}

void TSimpleComboBox::Clear() {
    const QScopedValueRollback<bool> byProgram(m_selectingByProgram, true);
    m_list->clear();
}

QString TSimpleComboBox::Text() const {
    return m_edit->text();
}

void TSimpleComboBox::SetText(const QString& text) {
    ShowInTextField(text, false);
}

int TSimpleComboBox::ItemIndex() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void TSimpleComboBox::SetItemIndex(int index) {
    const bool valid = index >= 0 && index < Count();
    SelectWithoutNotice(valid ? index : -1);
    ShowInTextField(valid ? Item(index) : QString(), false);
}

void TSimpleComboBox::SetColor(const QColor& color) {
    QPalette changed = palette();
    changed.setColor(QPalette::Base, color);
    setPalette(changed);
}

QColor TSimpleComboBox::Color() const {
    return palette().color(QPalette::Base);
}

bool TSimpleComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress &&
        MovesThroughList(static_cast<QKeyEvent*>(event)->key())) {
        // The list moves and selects as if it had the focus; its selection change is then the
        // user's pick like any other.
        QCoreApplication::sendEvent(m_list, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TSimpleComboBox::ShowInTextField(const QString& text, bool selected) {
    // A text field scrolls to its cursor, which setText leaves at the end, so a label wider
    // than the field would show only its end. The cursor goes to the start instead; a selected
    // label is selected from its end back to the start, so that typing still replaces it.
    m_edit->setText(text);
    if (selected) {
        m_edit->setSelection(text.size(), -text.size());
    } else {
        m_edit->setCursorPosition(0);
    }
}

void TSimpleComboBox::SelectWithoutNotice(int index) {
    const QScopedValueRollback<bool> byProgram(m_selectingByProgram, true);
    if (index < 0) {
        // Clearing the selection model also forgets the current entry, so that the next Down
        // key starts again at the top.
        m_list->selectionModel()->clear();
    } else {
        m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        m_list->scrollToItem(m_list->item(index));
    }
}

void TSimpleComboBox::OnListSelectionChanged() {
    const int index = ItemIndex();
    if (m_selectingByProgram || index < 0) {
        return;
    }
    // The label goes into the text field before anyone hears of the change, so that a handler
    // of Change() already reads it there.
    ShowInTextField(Item(index), true);
    emit Change();
}

void TSimpleComboBox::OnTextEdited(const QString& text) {
    int index = -1;
    for (int row = 0; row < Count() && index < 0; ++row) {
        if (Item(row) == text) {
            index = row;
        }
    }
    SelectWithoutNotice(index);
    emit Change();
}
