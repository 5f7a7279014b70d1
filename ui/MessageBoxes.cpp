#include "MessageBoxes.h"

#include <QApplication>

#include "MessageDialog.h"

void TQtMessageBoxes::ShowMessage(const QString& text) {
    TMessageDialog box(m_parent, QApplication::applicationName(), TMessageDialog::Icon::None, text,
                       {"OK"}, 0, 0);
    box.Run();
}

bool TQtMessageBoxes::Confirm(const QString& text) {
    TMessageDialog box(m_parent, "Confirm", TMessageDialog::Icon::Question, text, {"&Yes", "&No"},
                       0, 1);
    return box.Run() == 0;
}

void TQtMessageBoxes::Inform(const QString& text) {
    TMessageDialog box(m_parent, "Information", TMessageDialog::Icon::Information, text, {"OK"}, 0,
                       0);
    box.Run();
}

void TQtMessageBoxes::ReportError(const QString& text) {
    TMessageDialog box(m_parent, QApplication::applicationName(), TMessageDialog::Icon::Stop, text,
                       {"OK"}, 0, 0);
    box.Run();
}
