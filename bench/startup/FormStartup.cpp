// Starts the program's main window as the program does, waits until it is first shown, and
// ends. Measured against a bare Qt main window built the same way.
#include <QApplication>
#include <QTimer>

#include "ui/Application.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetUpApplication(application);
    TForm1 Form1;
    TOKBottomDlg OKBottomDlg;
    Form1.show();
    QTimer::singleShot(0, &application, &QApplication::quit);
    return application.exec();
}
