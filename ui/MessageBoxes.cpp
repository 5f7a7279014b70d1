/*
 * Each call builds a dialog on the stack, runs it and drops it; only Confirm uses the result.
 */
#include "ui/MessageBoxes.h"

#include <QApplication>

#include "ui/controls/MessageDialog.h"

QString MessageCaption() {
    // Read at each call; Qt gives the executable's name if none was set.
    return QApplication::applicationName();
}

void TQtMessageBoxes::ShowMessage(const QString& text) {
    TMessageDialog box(m_parent, MessageCaption(), TMessageDialog::Icon::None, text, {"OK"}, 0, 0);
    box.Run();
}

bool TQtMessageBoxes::Confirm(const QString& text) {
    TMessageDialog box(m_parent, kConfirmCaption, TMessageDialog::Icon::Question, text,
                       {"&Yes", "&No"}, 0, 1);
    // 0 stands for "&Yes", the first caption in the list, so reordering them would reverse the
    // answer.
    return box.Run() == 0;
}

void TQtMessageBoxes::Inform(const QString& text) {
    TMessageDialog box(m_parent, kInformCaption, TMessageDialog::Icon::Information, text, {"OK"}, 0,
                       0);
    box.Run();
}

void TQtMessageBoxes::ReportError(const QString& text) {
    TMessageDialog box(m_parent, MessageCaption(), TMessageDialog::Icon::Stop, text, {"OK"}, 0, 0);
    box.Run();
}
