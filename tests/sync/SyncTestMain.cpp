// The main of the sync's test programs: the same fixed environment as the plain test main, and
// one core application object, which the CardDAV client's event loops and the servers' processes
// need. No display is opened: the sync links no GUI.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("LC_ALL", "C", 1);
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    std::setlocale(LC_ALL, "C");
    return RUN_ALL_TESTS();
}
