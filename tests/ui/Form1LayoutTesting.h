#pragma once
// The fixture of the tests of the main window as a user finds it: the window shown and started
// with its stand-ins, its controls found by name, and the handlers an action runs. For the
// window's layout tests only.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "tests/ui/FormStandIns.h"
#include "ui/Unit1.h"

class Form1Layout : public testing::Test, protected FormWithStandIns {
  protected:
    Form1Layout() { EXPECT_TRUE(ShowAndStart()); }

    QWidget* Widget(const char* name) const {
        if (QString(name) == "Form1") {
            return form->ClientArea();
        }
        return form->findChild<QWidget*>(name);
    }

    // The handlers that ran while `act` ran, by name.
    QStringList HandlersRunBy(const std::function<void()>& act) {
        QSignalSpy spy(form.get(), &TForm1::HandlerStarted);
        act();
        QStringList names;
        for (const auto& call : spy) {
            names << call.at(0).toString();
        }
        return names;
    }
};
