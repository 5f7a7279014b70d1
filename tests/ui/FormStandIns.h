#pragma once
// Stand-ins that let a test drive the main window without modal boxes or a sound device: the
// message boxes record what they were asked and answer at once; the audio device records the
// files it was asked to open and fails those it is told to.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AudioDevice.h"
#include "MessageBoxes.h"
#include "TempFolder.h"
#include "Unit1.h"

struct RecordedBox {
    QString kind;  // "message", "confirm", "inform" or "error"
    QString text;
    bool operator==(const RecordedBox&) const = default;
};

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
    };

    explicit RecordingAudioDevice(Log& log) : m_log(log) {}

    AudioOpenResult Open(const std::string& fileName) override {
        m_log.calls.push_back("open " + fileName);
        AudioOpenResult result;
        if (m_log.missing.count(fileName)) {
            result.Code = 2;
            result.Text = "Couldn't open " + fileName;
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

// A main window wired to the stand-ins, in a fresh current folder of its own.
class FormWithStandIns {
  protected:
    FormWithStandIns() {
        auto boxes = std::make_unique<RecordingMessageBoxes>();
        m_boxes = boxes.get();
        form = std::make_unique<TForm1>(std::make_unique<RecordingAudioDevice>(m_audio),
                                        std::move(boxes));
    }

    TempFolder m_folder;
    RecordingAudioDevice::Log m_audio;
    RecordingMessageBoxes* m_boxes;
    std::unique_ptr<TForm1> form;
};
