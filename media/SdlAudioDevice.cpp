#include "SdlAudioDevice.h"

#include <SDL.h>

#include <memory>

namespace {

// The texts of this back end's own failures, which SDL has no words for.
constexpr const char* kNotOpenText = "The device is not open";

struct WaveBufferDeleter {
    void operator()(Uint8* buffer) const noexcept { SDL_FreeWAV(buffer); }
};
using WaveBuffer = std::unique_ptr<Uint8, WaveBufferDeleter>;

AudioResult Failure(int code, std::string text) {
    AudioResult result;
    result.Code = code;
    result.Text = std::move(text);
    return result;
}

// SDL's message for the call that has just failed. It is cleared before each call that can
// fail, so that an old message is never reported for a failure that left none.
std::string SdlErrorText() {
    return SDL_GetError();
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    CloseOutput();
    if (m_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::uint16_t SdlAudioDevice::BufferFramesFor(int sampleRate) noexcept {
    constexpr int kMaxMilliseconds = 12;
    std::uint16_t frames = 64;
    while (frames < 4096 && (frames * 2) * 1000 <= kMaxMilliseconds * sampleRate) {
        frames = static_cast<std::uint16_t>(frames * 2);
    }
    return frames;
}

double SdlAudioDevice::BufferMilliseconds() const noexcept {
    if (m_output == 0 || m_outputFormat.SampleRate <= 0) {
        return 0.0;
    }
    return 1000.0 * m_outputFrames / m_outputFormat.SampleRate;
}

bool SdlAudioDevice::StartSubsystem(AudioResult& failure) {
    if (m_subsystemStarted) {
        return true;
    }
    SDL_ClearError();
    // SDL would otherwise catch Ctrl+C and the end signal for an event queue that nobody reads
    // here, and the program could no longer be stopped from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = Failure(kAudioErrorSubsystem, SdlErrorText());
        return false;
    }
    m_subsystemStarted = true;
    return true;
}

bool SdlAudioDevice::PrepareOutput(const OutputFormat& format, AudioResult& failure) {
    // An output that SDL has lost stays stopped for good and would swallow every sound.
    const bool usable = m_output != 0 && SDL_GetAudioDeviceStatus(m_output) != SDL_AUDIO_STOPPED;
    if (usable && m_outputFormat == format) {
        return true;
    }
    CloseOutput();

    SDL_AudioSpec wanted{};
    wanted.freq = format.SampleRate;
    wanted.format = format.SampleFormat;
    wanted.channels = format.Channels;
    wanted.samples = BufferFramesFor(format.SampleRate);
    // No changes allowed: SDL converts to whatever the hardware takes, so the queued samples
    // stay in the file's own format.
    SDL_ClearError();
    const SDL_AudioDeviceID output = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (output == 0) {
        failure = Failure(kAudioErrorOutput, SdlErrorText());
        return false;
    }
    m_output = output;
    m_outputFormat = format;
    m_outputFrames = wanted.samples;
    return true;
}

void SdlAudioDevice::CloseOutput() noexcept {
    if (m_output == 0) {
        return;
    }
    Silence();
    SDL_CloseAudioDevice(m_output);
    m_output = 0;
    m_outputFormat = {};
    m_outputFrames = 0;
}

void SdlAudioDevice::Silence() noexcept {
    if (m_output == 0) {
        return;
    }
    // Pausing takes the output's lock, so once it returns the output's thread hands no more of
    // the sound to the driver; the drop then frees what was still waiting.
    SDL_PauseAudioDevice(m_output, 1);
    SDL_ClearQueuedAudio(m_output);
}

AudioDeviceId SdlAudioDevice::NextId() noexcept {
    ++m_lastId;
    if (m_lastId == 0) {
        m_lastId = 1;
    }
    return m_lastId;
}

AudioOpenResult SdlAudioDevice::Open(const std::string& fileName) {
    AudioOpenResult result;
    if (m_openId != 0) {
        Close(m_openId);
    }
    if (!StartSubsystem(result)) {
        return result;
    }

    SDL_AudioSpec waveFormat{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_ClearError();
    if (SDL_LoadWAV(fileName.c_str(), &waveFormat, &samples, &length) == nullptr) {
        static_cast<AudioResult&>(result) = Failure(kAudioErrorFile, SdlErrorText());
        return result;
    }
    const WaveBuffer wave(samples);

    const OutputFormat format{waveFormat.freq, waveFormat.format, waveFormat.channels};
    if (!PrepareOutput(format, result)) {
        return result;
    }
    m_sound.assign(samples, samples + length);
    m_started = false;
    m_openId = NextId();
    result.Id = m_openId;
    return result;
}

AudioResult SdlAudioDevice::Play(AudioDeviceId id) {
    if (id == 0 || id != m_openId) {
        return Failure(kAudioErrorNotOpen, kNotOpenText);
    }
    // From the start: whatever an earlier Play of this device left queued goes first.
    Silence();
    SDL_ClearError();
    if (!m_sound.empty() &&
        SDL_QueueAudio(m_output, m_sound.data(), static_cast<Uint32>(m_sound.size())) != 0) {
        return Failure(kAudioErrorOutput, SdlErrorText());
    }
    SDL_PauseAudioDevice(m_output, 0);
    m_started = true;
    return {};
}

AudioResult SdlAudioDevice::Close(AudioDeviceId id) {
    if (id == 0 || id != m_openId) {
        return Failure(kAudioErrorNotOpen, kNotOpenText);
    }
    Silence();
    m_openId = 0;
    m_started = false;
    m_sound.clear();
    return {};
}

bool SdlAudioDevice::IsPlaying(AudioDeviceId id) {
    // The queue empties when its last samples go to the driver, one buffer before they are
    // heard; for the end of a cue that is close enough.
    return id != 0 && id == m_openId && m_started && SDL_GetQueuedAudioSize(m_output) > 0;
}
