// How the main window behaves around its handlers: the start-up handler runs once, every error
// a handler raises is reported in one place, a failing timer does not pile up reports, the
// clock follows the locale's time settings, and the real message boxes look and answer right.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "tests/support/EventsUntil.h"
#include "tests/support/PaintWatch.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TypeText.h"
#include "tests/ui/FormStandIns.h"
#include "ui/CodePageValidator.h"
#include "ui/LoggingMessageBoxes.h"
#include "ui/MessageBoxes.h"
#include "ui/Unit1.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/MonthCalendar.h"
#include "ui/controls/StatusBar.h"

namespace {

class Form1Behaviour : public testing::Test, protected FormWithStandIns {
  protected:
    void ShowAndActivate() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(ProcessEventsUntil([this] { return form->isActiveWindow(); }));
    }

    int Count(const std::string& call) const {
        return static_cast<int>(std::count(m_audio.calls.begin(), m_audio.calls.end(), call));
    }
};

// Each second the clock's tick draws its own panel again, and nothing else of the window: not
// the status bar's other panels, not what lies beneath the bar.
TEST_F(Form1Behaviour, TheClockTickRepaintsOnlyItsPanel) {
    ShowAndActivate();
    form->StatusBar1->SetPanelText(1, QString());
    QApplication::processEvents();
    PaintWatch watch;
    form->y(nullptr);
    QApplication::processEvents();
    ASSERT_FALSE(watch.Paints().empty()) << "the new time was never drawn";
    for (const PaintWatch::Painted& painted : watch.Paints()) {
        EXPECT_EQ(painted.widget, form->StatusBar1) << painted.name.toStdString();
        EXPECT_EQ(painted.region.subtracted(form->StatusBar1->PanelRect(1)), QRegion())
            << "more than the clock's panel was repainted";
    }
}

TEST_F(Form1Behaviour, StartUpPlaysTheOpeningCueOnceOnly) {
    ShowAndActivate();
    QTRY_COMPARE(Count("open wavfiles/musicaop.wav"), 1);

    // Another window takes the focus and gives it back, as a modal box or another program does.
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(ProcessEventsUntil([&other] { return other.isActiveWindow(); }));
    other.close();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(ProcessEventsUntil([this] { return form->isActiveWindow(); }));
    EXPECT_EQ(Count("open wavfiles/musicaop.wav"), 1);
    EXPECT_TRUE(m_boxes->boxes.empty());
}

TEST_F(Form1Behaviour, AMissingOpeningCueIsReportedWithTheBackEndsText) {
    m_audio.missing = {"wavfiles/musicaop.wav"};
    ShowAndActivate();
    QTRY_COMPARE(m_boxes->boxes.size(), std::size_t{1});
    EXPECT_EQ(m_boxes->boxes[0], (RecordedBox{"error", "Couldn't open wavfiles/musicaop.wav."}));
    EXPECT_FALSE(form->Player().IsOpen());
}

TEST_F(Form1Behaviour, TimerCuesPlayTheirFilesAndANewCueClosesThePrevious) {
    form->Dispatch(&TForm1::x, form->Timer2, "x");
    form->Dispatch(&TForm1::Timer3Timer, form->Timer3, "Timer3Timer");
    const std::vector<std::string> expected = {"open wavfiles/flame8.wav", "play 1", "close 1",
                                               "open wavfiles/fall2.wav", "play 2"};
    EXPECT_EQ(m_audio.calls, expected);
    EXPECT_EQ(form->Player().Display(), nullptr);
    EXPECT_TRUE(m_boxes->boxes.empty());
}

// While a timer's report is open the timer keeps ticking; its failures do not pile up, and
// once the report is closed the next failure is shown again.
TEST_F(Form1Behaviour, AFailingTimerShowsOneReportAtATime) {
    m_audio.missing = {"wavfiles/flame8.wav", "wavfiles/fall2.wav"};
    int nested = 0;
    m_boxes->whileOpen = [&](const RecordedBox&) {
        if (nested++ == 0) {
            for (int tick = 0; tick < 3; ++tick) {
                form->Dispatch(&TForm1::x, form->Timer2, "x");
            }
        }
    };
    form->Dispatch(&TForm1::x, form->Timer2, "x");
    ASSERT_EQ(m_boxes->boxes.size(), std::size_t{1});
    EXPECT_EQ(m_boxes->boxes[0], (RecordedBox{"error", "Couldn't open wavfiles/flame8.wav."}));

    // The other timer's failure is its own report, even while the first one's is open.
    nested = 0;
    m_boxes->whileOpen = [&](const RecordedBox&) {
        if (nested++ == 0) {
            form->Dispatch(&TForm1::Timer3Timer, form->Timer3, "Timer3Timer");
        }
    };
    form->Dispatch(&TForm1::x, form->Timer2, "x");
    ASSERT_EQ(m_boxes->boxes.size(), std::size_t{3});
    EXPECT_EQ(m_boxes->boxes[2].text, "Couldn't open wavfiles/fall2.wav.");
    EXPECT_EQ(Count("open wavfiles/flame8.wav"), 5);
}

TEST_F(Form1Behaviour, AnyErrorAHandlerRaisesIsReportedAndTheWindowGoesOn) {
    // Every cue goes through the same report; the handler after the failure keeps working.
    m_audio.missing = {"wavfiles/fall2.wav"};
    form->Dispatch(&TForm1::Timer3Timer, form.get(), "Timer3Timer");
    m_audio.missing.clear();
    form->Dispatch(&TForm1::x, form->Timer2, "x");
    ASSERT_EQ(m_boxes->boxes.size(), std::size_t{1});
    EXPECT_EQ(m_boxes->boxes[0].text, "Couldn't open wavfiles/fall2.wav.");
    EXPECT_TRUE(form->Player().IsOpen());
}

TEST_F(Form1Behaviour, TheClockShowsTheTimeInTheLocalesLongFormat) {
    EXPECT_EQ(form->StatusBar1->PanelText(1), "");
    form->Dispatch(&TForm1::y, form->Timer1, "y");
    // The C locale writes a 24-hour clock with leading zeros.
    EXPECT_EQ(form->StatusBar1->PanelText(1), "21:05:07");

    // The settings change while the program runs; they are read again once the system
    // announces it, and not before.
    m_timeFormat.Separator = ".";
    m_timeFormat.LeadingZero = false;
    m_timeFormat.TwelveHour = true;
    m_timeFormat.Am = "AM";
    m_timeFormat.Pm = "PM";
    m_now = m_now.addSecs(1);
    form->Dispatch(&TForm1::y, form->Timer1, "y");
    EXPECT_EQ(form->StatusBar1->PanelText(1), "21:05:08");
    QEvent announce(QEvent::LocaleChange);
    QApplication::sendEvent(form.get(), &announce);
    form->Dispatch(&TForm1::y, form->Timer1, "y");
    EXPECT_EQ(form->StatusBar1->PanelText(1), "9.05.08 PM");
    EXPECT_EQ(form->StatusBar1->PanelText(0), "");
}

TEST_F(Form1Behaviour, TheCalendarShowsTheClocksDay) {
    EXPECT_EQ(form->Calendar1->SelectedDate(), QDate(2026, 12, 22));
}

TEST_F(Form1Behaviour, TextBoxesStoreTheCodePagesBytes) {
    form->panel1->show();
    form->show();
    form->Edit1->setFocus();
    TypeText(form->Edit1, QString::fromUtf8("Ștefănescu 中"));
    EXPECT_EQ(form->Edit1->text(), QString::fromUtf8("Ştefănescu "));
    EXPECT_EQ(TextCodec::StoredText(form->Edit1), "\xAAtef\xE3nescu ");
    form->BuildPanel(form->Panel5);
    TextCodec::ShowStored(form->Edit6, "\xAA\x81\xFE");
    EXPECT_EQ(TextCodec::StoredText(form->Edit6), "\xAA\x81\xFE");
}

// The real boxes, opened one by one; a timer inspects each while it is open and answers it.
class RealMessageBoxes : public testing::Test {
  protected:
    struct Seen {
        QString caption;
        bool hasIcon = false;
        QStringList buttons;
    };

    template <typename Open>
    Seen OpenAndAnswer(Open open, const std::function<void(QWidget*)>& answer) {
        Seen seen;
        QTimer::singleShot(50, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) {
                ADD_FAILURE() << "no box is open";
                return;
            }
            seen.caption = box->windowTitle();
            const auto* icon = box->findChild<QLabel*>("Icon");
            seen.hasIcon = icon != nullptr && !icon->pixmap().isNull();
            for (auto* button : box->findChildren<QPushButton*>()) {
                seen.buttons << button->text();
            }
            answer(box);
        });
        open();
        return seen;
    }

    static std::function<void(QWidget*)> Key(Qt::Key key) {
        return [key](QWidget* box) { QTest::keyClick(box, key); };
    }

    QWidget parent;
    TQtMessageBoxes boxes{&parent};
};

TEST_F(RealMessageBoxes, CaptionsIconsButtonsAndKeys) {
    const QString title = QApplication::applicationName();
    Seen plain =
        OpenAndAnswer([&] { boxes.ShowMessage("Persoana a fost adaugata"); }, Key(Qt::Key_Escape));
    EXPECT_EQ(plain.caption, title);
    EXPECT_FALSE(plain.hasIcon);
    EXPECT_EQ(plain.buttons, QStringList{"OK"});

    Seen error = OpenAndAnswer([&] { boxes.ReportError("File not found."); }, Key(Qt::Key_Return));
    EXPECT_EQ(error.caption, title);
    EXPECT_TRUE(error.hasIcon);
    EXPECT_EQ(error.buttons, QStringList{"OK"});

    Seen info = OpenAndAnswer([&] { boxes.Inform("Iti multumesc"); }, Key(Qt::Key_Return));
    EXPECT_EQ(info.caption, "Information");
    EXPECT_TRUE(info.hasIcon);
    EXPECT_EQ(info.buttons, QStringList{"OK"});

    struct Answer {
        const char* how;
        std::function<void(QWidget*)> answer;
        bool yes;
    };
    const Answer answers[] = {
        {"Enter", Key(Qt::Key_Return), true},
        {"Esc", Key(Qt::Key_Escape), false},
        {"close box", [](QWidget* box) { box->close(); }, false},
        {"Yes clicked",
         [](QWidget* box) {
             QTest::mouseClick(box->findChildren<QPushButton*>()[0], Qt::LeftButton);
         },
         true},
        {"No clicked",
         [](QWidget* box) {
             QTest::mouseClick(box->findChildren<QPushButton*>()[1], Qt::LeftButton);
         },
         false},
    };
    for (const Answer& a : answers) {
        bool yes = !a.yes;
        Seen confirm = OpenAndAnswer([&] { yes = boxes.Confirm("Esti sigur ?"); }, a.answer);
        EXPECT_EQ(confirm.caption, "Confirm") << a.how;
        EXPECT_TRUE(confirm.hasIcon) << a.how;
        EXPECT_EQ(confirm.buttons, (QStringList{"&Yes", "&No"})) << a.how;
        EXPECT_EQ(yes, a.yes) << a.how;
    }
}

}  // namespace

namespace {

// The sound system's texts come in the locale's encoding (UTF-8 here), not the files' code
// page; the line files' own messages are plain ASCII.
TEST_F(Form1Behaviour, EachErrorIsShownInItsOwnEncoding) {
    m_audio.missing = {"wavfiles/fall2.wav"};
    m_audio.failureText = "Adresář nebo soubor neexistuje";
    form->Dispatch(&TForm1::Timer3Timer, form.get(), "Timer3Timer");
    std::filesystem::remove("database/vizualizeaza.txt");
    form->Dispatch(&TForm1::Calendar2Click, form.get(), "Calendar2Click");
    ASSERT_EQ(m_boxes->boxes.size(), 2u);
    EXPECT_EQ(m_boxes->boxes[0].text, QString::fromUtf8("Adresář nebo soubor neexistuje."));
    EXPECT_EQ(m_boxes->boxes[1].text, "File not found.");
}

}  // namespace

namespace {

// Every box shown through the logging boxes is written down with the caption it shows, then
// shown by the boxes behind, which give the answer.
TEST(LoggingMessageBoxes, WriteEachBoxThenShowIt) {
    TempFolder folder;
    const QString log = QString::fromStdString((folder.Path() / "messages.log").string());
    auto shown = std::make_unique<RecordingMessageBoxes>();
    RecordingMessageBoxes& behind = *shown;
    behind.confirmAnswer = true;
    TLoggingMessageBoxes boxes(log, std::move(shown));
    boxes.ShowMessage("Persoana a fost adaugata");
    EXPECT_TRUE(boxes.Confirm("Esti sigur?"));
    boxes.Inform(QString::fromUtf8("Mulţumesc"));
    boxes.ReportError("File not found.");

    const std::vector<RecordedBox> expected = {{"message", "Persoana a fost adaugata"},
                                               {"confirm", "Esti sigur?"},
                                               {"inform", QString::fromUtf8("Mulţumesc")},
                                               {"error", "File not found."}};
    EXPECT_EQ(behind.boxes, expected);
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString title = QApplication::applicationName();
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              title + " | Persoana a fost adaugata\n" + "Confirm | Esti sigur?\n" +
                  QString::fromUtf8("Information | Mulţumesc\n") + title + " | File not found.\n");
}

}  // namespace
