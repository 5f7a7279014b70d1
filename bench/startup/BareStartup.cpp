// A bare Qt main window with a menu bar, shown once; the yardstick for the program's start-up.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("&Fisier");
    window.resize(770, 560);
    window.show();
    QTimer::singleShot(0, &application, &QApplication::quit);
    return application.exec();
}
