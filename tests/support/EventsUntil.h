#pragma once
// Lets the event loop run until something a test can see has happened, instead of for a fixed
// time: a window became active, a timer fired. Gives up after a limit, so that a test that
// waits in vain fails instead of hanging.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

// Runs the pending events until `done` holds; false when it still does not after `limitMs`.
inline bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs = 5000) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    // Whatever the awaited event queued behind it runs too.
    QCoreApplication::processEvents();
    return true;
}
