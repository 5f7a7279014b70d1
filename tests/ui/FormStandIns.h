#pragma once
// Stand-ins that let a test drive the main window without modal boxes or a sound device: the
// message boxes record what they were asked and answer at once; the audio device records the
// files it was asked to open and fails those it is told to; the colour chooser answers as told.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QTest>
#include <filesystem>
#include <stdexcept>

#include "clock/LongTimeFormat.h"
#include "media/AudioDevice.h"
#include "tests/support/TempFolder.h"
#include "ui/ColorChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/Unit1.h"
#include "ui/controls/BevelPanel.h"
#include "ui/controls/ColorDialog.h"

struct RecordedBox {
    QString kind;  // "message", "confirm", "inform" or "error"
    QString text;
    bool operator==(const RecordedBox&) const = default;
};

inline void PrintTo(const RecordedBox& box, std::ostream* out) {
    *out << box.kind.toStdString() << " \"" << box.text.toStdString() << "\"";
}

class RecordingMessageBoxes : public TMessageBoxes {
  public:
    std::vector<RecordedBox> boxes;
    bool confirmAnswer = false;
    // Runs while a box is "open", as a nested event loop would let other events run.
    std::function<void(const RecordedBox&)> whileOpen;

    void ShowMessage(const QString& text) override { Record("message", text); }
    bool Confirm(const QString& text) override {
        Record("confirm", text);
        return confirmAnswer;
    }
    void Inform(const QString& text) override { Record("inform", text); }
    void ReportError(const QString& text) override { Record("error", text); }

  private:
    void Record(const QString& kind, const QString& text) {
        boxes.push_back({kind, text});
        if (whileOpen) {
            whileOpen(boxes.back());
        }
    }
};

class RecordingAudioDevice : public AudioDevice {
  public:
    struct Log {
        std::vector<std::string> calls;  // "open <file>", "play <id>", "close <id>"
        std::set<std::string> missing;   // files whose open fails
        std::string failureText;         // the sound system's text for them, when not the usual
        std::function<void(const std::string&)> onOpen;  // runs as a file is opened

        // The files opened, oldest first.
        std::vector<std::string> Opened() const {
            std::vector<std::string> files;
            for (const std::string& call : calls) {
                if (call.rfind("open ", 0) == 0) {
                    files.push_back(call.substr(5));
                }
            }
            return files;
        }
    };

    explicit RecordingAudioDevice(Log& log) : m_log(log) {}

    AudioOpenResult Open(const std::string& fileName) override {
        m_log.calls.push_back("open " + fileName);
        if (m_log.onOpen) {
            m_log.onOpen(fileName);
        }
        AudioOpenResult result;
        if (m_log.missing.count(fileName)) {
            result.Code = 2;
            result.Text =
                m_log.failureText.empty() ? "Couldn't open " + fileName : m_log.failureText;
        } else {
            result.Id = ++m_lastId;
        }
        return result;
    }
    AudioResult Play(AudioDeviceId id) override {
        m_log.calls.push_back("play " + std::to_string(id));
        return {};
    }
    AudioResult Close(AudioDeviceId id) override {
        m_log.calls.push_back("close " + std::to_string(id));
        return {};
    }
    bool IsPlaying(AudioDeviceId) override { return false; }

  private:
    Log& m_log;
    AudioDeviceId m_lastId = 0;
};

class StandInColorChooser : public TColorChooser {
  public:
    enum class Answer { Confirm, Cancel, Fail };
    Answer answer = Answer::Cancel;
    QColor chosen;
    std::vector<QColor> openedWith;

    bool Execute(TColorDialog& dialog, QWidget*) override {
        openedWith.push_back(dialog.Color());
        switch (answer) {
            case Answer::Confirm:
                dialog.SetColor(chosen);
                return true;
            case Answer::Cancel:
                return false;
            case Answer::Fail:
                throw std::runtime_error("no chooser");
        }
        return false;
    }
};

// The database folder the program ships, copied into the test's folder.
inline void CopyShippedDatabase(const TempFolder& folder) {
    std::filesystem::copy(QUILLO_DEFAULTS_DIR "/database", folder.Path() / "database",
                          std::filesystem::copy_options::recursive);
}

// A main window wired to the stand-ins, in a fresh current folder of its own that holds the
// shipped database folder.
class FormWithStandIns {
  protected:
    FormWithStandIns() {
        CopyShippedDatabase(m_folder);
        TFormServices services;
        auto boxes = std::make_unique<RecordingMessageBoxes>();
        m_boxes = boxes.get();
        services.Boxes = std::move(boxes);
        auto chooser = std::make_unique<StandInColorChooser>();
        m_chooser = chooser.get();
        services.ColorChooser = std::move(chooser);
        services.Audio = std::make_unique<RecordingAudioDevice>(m_audio);
        services.Clock = [this] { return m_now; };
        services.TimeFormat = [this] { return m_timeFormat; };
        form = std::make_unique<TForm1>(std::move(services));
    }

    // Shows the window and waits until its start-up handler has run, as it does once the
    // window has the focus.
    bool ShowAndStart() {
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) {
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (!form->StartedUp() && waited.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return form->StartedUp();
    }

    // Builds every panel hidden at load, as its first show would, so that a test can reach each
    // control of the window while the panels stay hidden.
    void BuildPanels() {
        for (QWidget* panel : std::initializer_list<QWidget*>{
                 form->panel1, form->Panel3, form->GroupBox1, form->Panel5, form->Panel6}) {
            form->BuildPanel(panel);
        }
    }

    TempFolder m_folder;
    RecordingAudioDevice::Log m_audio;
    // What the window's clock says, and the time settings it reads at start and when the
    // system announces a change: the C library's, as the locale of the test has them.
    QDateTime m_now{QDate(2026, 12, 22), QTime(21, 5, 7)};
    TLongTimeFormat m_timeFormat = TLongTimeFormat::FromLocale();
    RecordingMessageBoxes* m_boxes;
    StandInColorChooser* m_chooser;
    std::unique_ptr<TForm1> form;
};
