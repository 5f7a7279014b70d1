#pragma once
// The fixture of the tests of the main window's commands: the window shown and started with its
// stand-ins and their records emptied, the panels that show, the cues opened and the window's
// colour. For the window's command tests only.

#include <gtest/gtest.h>

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "tests/ui/FormStandIns.h"
#include "ui/Unit1.h"

const char* const kPanels[] = {"panel1", "Panel3", "GroupBox1", "Panel5", "Panel6"};

class Form1Commands : public testing::Test, protected FormWithStandIns {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ShowAndStart());
        m_audio.calls.clear();
        m_boxes->boxes.clear();
    }

    std::set<std::string> VisiblePanels() const {
        std::set<std::string> shown;
        for (const char* name : kPanels) {
            if (form->findChild<QWidget*>(name)->isVisible()) {
                shown.insert(name);
            }
        }
        return shown;
    }

    // The cue files opened since the last look.
    std::vector<std::string> Cues() {
        std::vector<std::string> cues = m_audio.Opened();
        m_audio.calls.clear();
        return cues;
    }

    QColor ClientColor() const { return form->ClientArea()->palette().color(QPalette::Window); }
};
