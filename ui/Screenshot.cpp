// Writes pictures of the main window as a user would see it: at load, and with each panel and
// the about box shown, into the folder named on the command line. Used to look at the layout.
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/About.h"
#include "ui/Application.h"
#include "ui/Unit1.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/StatusBar.h"

namespace {

void Save(QWidget* window, const QString& folder, const QString& name) {
    QApplication::processEvents();
    window->grab().save(QDir(folder).filePath(name + ".png"));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetUpApplication(application);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
    QDir().mkpath(folder);

    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 1;
    }
    form.y(nullptr);
    Save(&form, folder, "main-window");

    struct Shot {
        const char* name;
        QWidget* panel;
    };
    // The add panel and the search box are filled in by their own commands, which play no cue.
    form.Sterge1Click(nullptr);
    form.Prenume1Click(nullptr);
    const Shot shots[] = {{"panel1", form.panel1},
                          {"Panel3", form.Panel3},
                          {"GroupBox1", form.GroupBox1},
                          {"Panel5", form.Panel5},
                          {"Panel6", form.Panel6}};
    for (const Shot& shot : shots) {
        shot.panel->show();
        Save(&form, folder, QString("with-") + shot.name);
        shot.panel->hide();
    }

    TAboutBox about(&form);
    about.show();
    if (!QTest::qWaitForWindowExposed(&about)) {
        return 1;
    }
    Save(&about, folder, "about-box");
    return 0;
}
