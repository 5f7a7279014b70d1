// The command-line companion's main: Qt Core only, so that it starts over ssh and from cron
// with no display and loads neither a window system nor a sound library.
#include <QCoreApplication>
#include <QString>
#include <cstdlib>
#include <iostream>

#include "companion/Companion.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The launcher runs the companion in the data folder and names the folder the command was
    // typed in, from which a relative FILE is taken.
    const QString caller = qEnvironmentVariable("QUILLO_CALLER_FOLDER");
    return RunCompanion(QCoreApplication::arguments(), {std::cin, std::cout, std::cerr}, caller);
}
