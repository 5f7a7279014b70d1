// The program's main block: the application, the main window and the never-shown OK/Cancel
// dialog, and the event loop.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/Application.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display Qt would abort with a core dump; say what is wrong and how to go on.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "quillo: no display to show the window on (DISPLAY is not set); start it "
                     "from a desktop session, or without one under xvfb-run.\n");
        return 1;
    }

    // The program takes no command line. Qt would act on options such as -reverse or
    // -qwindowtitle, so it is given the program's name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication application(qtArgc, qtArgv);
    SetUpApplication(application);

    // Tests that drive the program from outside read the boxes it shows from this file.
    TFormServices services;
    services.MessageLog = qEnvironmentVariable("QUILLO_MESSAGE_LOG");
    TForm1 Form1(std::move(services));
    TOKBottomDlg OKBottomDlg;
    Form1.show();
    return application.exec();
}
