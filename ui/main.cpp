// The program's main block: the application, the main window and the never-shown OK/Cancel
// dialog, and the event loop.
#include <QApplication>

#include "Application.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetUpApplication(application);

    TForm1 Form1;
    TOKBottomDlg OKBottomDlg;
    Form1.show();
    return application.exec();
}
