// The main window from its creation to its close: the timers run from creation with their
// intervals and handlers, and the close box ends the program without a question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QTimer>

#include "tests/support/EventsUntil.h"
#include "tests/ui/Form1LayoutTesting.h"
#include "ui/Unit1.h"

namespace {

TEST_F(Form1Layout, TimersRunFromCreationWithTheirIntervals) {
    struct TimerRow {
        const char* name;
        int interval;
        const char* handler;
    };
    const TimerRow timers[] = {
        {"Timer1", 1000, "y"}, {"Timer2", 30000, "x"}, {"Timer3", 32000, "Timer3Timer"}};
    QList<QTimer*> all;
    for (const TimerRow& row : timers) {
        auto* timer = form->findChild<QTimer*>(row.name);
        ASSERT_NE(timer, nullptr) << row.name;
        EXPECT_TRUE(timer->isActive()) << row.name;
        EXPECT_FALSE(timer->isSingleShot()) << row.name;
        EXPECT_EQ(timer->interval(), row.interval) << row.name;
        all << timer;
    }
    // Each timer, hurried on its own, runs its handler.
    for (int i = 0; i < all.size(); ++i) {
        for (QTimer* timer : all) {
            timer->stop();
        }
        QStringList ran = HandlersRunBy([&] {
            int fired = 0;
            const auto counting = QObject::connect(all[i], &QTimer::timeout, [&fired] { ++fired; });
            all[i]->start(1);
            EXPECT_TRUE(ProcessEventsUntil([&fired] { return fired >= 3; }));
            all[i]->stop();
            QObject::disconnect(counting);
        });
        ran.removeAll("init");  // the start-up, if the window became active meanwhile
        ASSERT_FALSE(ran.isEmpty()) << timers[i].name;
        EXPECT_EQ(ran.front(), timers[i].handler);
        EXPECT_EQ(ran.count(timers[i].handler), ran.size());
    }
}

TEST_F(Form1Layout, ClosingWithTheCloseBoxEndsTheProgramWithoutAQuestion) {
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    QTimer::singleShot(5000, qApp, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form->isVisible());
    for (const RecordedBox& box : m_boxes->boxes) {
        EXPECT_NE(box.kind, "confirm");
        EXPECT_NE(box.kind, "inform");
    }
}

}  // namespace
