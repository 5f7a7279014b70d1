// A bare Qt main window with a menu bar, the yardstick for the program's start-up. It shows
// itself and runs until it is ended, as the program does.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("&Fisier");
    window.resize(770, 560);
    window.show();
    return application.exec();
}
