#include "media/MediaPlayer.h"

#include "media/MCIDeviceError.h"

namespace {

// The text shown when the sound system gives no words for a failed open.
constexpr const char* kUnknownErrorText = "Unknown error code";

}  // namespace

TMediaPlayer::TMediaPlayer(std::unique_ptr<AudioDevice> device) : m_device(std::move(device)) {}

TMediaPlayer::~TMediaPlayer() {
    if (m_open) {
        m_device->Close(m_deviceId);
    }
}

void TMediaPlayer::PlayCue(std::string_view fileName, const void* display) {
    m_fileName = fileName;
    if (display != nullptr) {
        m_display = display;
    }
    if (m_open) {
        CloseDevice();
    }
    OpenDevice();
    PlayDevice();
}

void TMediaPlayer::CheckPlayEnded() {
    if (m_playing && !m_device->IsPlaying(m_deviceId)) {
        m_playing = false;
        m_playOutcome = TPlayOutcome::Successful;
    }
}

void TMediaPlayer::CloseDevice() {
    // A sound that has ended counts as played, not as cut off.
    CheckPlayEnded();
    const AudioResult closed = m_device->Close(m_deviceId);
    m_lastError = closed.Code;
    if (m_playing) {
        m_playing = false;
        m_playOutcome = TPlayOutcome::Aborted;
    }
    // A device that refused to close stays recorded as open until an open replaces it.
    if (closed.Ok()) {
        m_open = false;
        m_deviceId = 0;
    }
}

void TMediaPlayer::OpenDevice() {
    const AudioOpenResult opened = m_device->Open(m_fileName);
    m_lastError = opened.Code;
    if (!opened.Ok()) {
        throw EMCIDeviceError(opened.Text.empty() ? kUnknownErrorText : opened.Text);
    }
    m_open = true;
    m_deviceId = opened.Id;
}

void TMediaPlayer::PlayDevice() {
    const AudioResult played = m_device->Play(m_deviceId);
    m_lastError = played.Code;
    m_playing = played.Ok();
}
