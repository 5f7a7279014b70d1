// The main of the test programs that make windows: the same fixed environment as the plain
// test main, and one application object for the whole program, in the classic style the
// program itself uses.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "ui/Application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LC_ALL", "C", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    std::setlocale(LC_ALL, "C");
    SetUpApplication(application);
    return RUN_ALL_TESTS();
}
