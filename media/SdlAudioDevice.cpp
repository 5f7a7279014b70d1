#include "media/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The texts of this back end's own failures, which SDL has no words for.
constexpr const char* kNotOpenText = "The device is not open";

constexpr SDL_AudioFormat kDefaultSampleFormat = AUDIO_S16SYS;

struct WaveBufferDeleter {
    void operator()(Uint8* buffer) const noexcept { SDL_FreeWAV(buffer); }
};
using WaveBuffer = std::unique_ptr<Uint8, WaveBufferDeleter>;

struct AudioStreamDeleter {
    void operator()(SDL_AudioStream* stream) const noexcept { SDL_FreeAudioStream(stream); }
};
using AudioStream = std::unique_ptr<SDL_AudioStream, AudioStreamDeleter>;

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

// Moves what the stream has converted so far to the end of `out`, up to `maxBytes` in all.
bool TakeConverted(SDL_AudioStream* stream, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    const std::size_t available = static_cast<std::size_t>(SDL_AudioStreamAvailable(stream));
    const std::size_t take = std::min(available, maxBytes - out.size());
    if (take == 0) {
        return true;
    }
    const std::size_t start = out.size();
    out.resize(start + take);
    const int got = SDL_AudioStreamGet(stream, out.data() + start, static_cast<int>(take));
    if (got < 0) {
        return false;
    }
    out.resize(start + static_cast<std::size_t>(got));
    return true;
}

// Converts a loaded sound to the output's format into `out`, cut after kMaxConvertedSeconds.
// Only as much of the sound as that needs is converted, so that a long file of a low rate
// costs no more than a short one. The sound goes in by pieces of at most about a million
// frames out, each taken out before the next goes in: handed over whole, a sound of a very low
// rate comes out of SDL's resampler shorter than it is. False, with SDL's text in `failure`,
// when SDL cannot convert it (a rate beyond its resampler, for one).
bool ConvertSound(const SDL_AudioSpec& from, const SDL_AudioSpec& to, const Uint8* samples,
                  Uint32 length, std::vector<std::uint8_t>& out, AudioResult& failure) {
    out.clear();
    SDL_ClearError();
    const AudioStream stream(
        SDL_NewAudioStream(from.format, from.channels, from.freq, to.format, to.channels, to.freq));
    if (!stream) {
        failure = Failure(kAudioErrorFile, SdlErrorText());
        return false;
    }
    const std::int64_t inFrameBytes = SDL_AUDIO_BITSIZE(from.format) / 8 * from.channels;
    const std::int64_t outFrameBytes = SDL_AUDIO_BITSIZE(to.format) / 8 * to.channels;
    if (inFrameBytes <= 0 || outFrameBytes <= 0) {
        failure = Failure(kAudioErrorFile, "The sound's format has no frame size");
        return false;
    }
    const std::int64_t maxOutFrames = std::int64_t{SdlAudioDevice::kMaxConvertedSeconds} * to.freq;
    const auto maxOutBytes = static_cast<std::size_t>(maxOutFrames * outFrameBytes);
    // The input frames that give the longest sound kept, and a few more for the resampler's
    // look-ahead, whose output is cut off again.
    const std::int64_t neededInFrames = maxOutFrames * from.freq / to.freq + 64;
    const std::int64_t inBytes =
        std::min<std::int64_t>(length / inFrameBytes, neededInFrames) * inFrameBytes;
    constexpr std::int64_t kPieceOutFrames = 1 << 20;
    constexpr std::int64_t kPieceMaxBytes = 1 << 20;
    const std::int64_t pieceBytes = std::clamp<std::int64_t>(kPieceOutFrames * from.freq / to.freq,
                                                             1, kPieceMaxBytes / inFrameBytes) *
                                    inFrameBytes;

    for (std::int64_t done = 0; done < inBytes && out.size() < maxOutBytes; done += pieceBytes) {
        const auto piece = static_cast<int>(std::min(pieceBytes, inBytes - done));
        if (SDL_AudioStreamPut(stream.get(), samples + done, piece) != 0 ||
            !TakeConverted(stream.get(), out, maxOutBytes)) {
            failure = Failure(kAudioErrorFile, SdlErrorText());
            return false;
        }
    }
    if (SDL_AudioStreamFlush(stream.get()) != 0 || !TakeConverted(stream.get(), out, maxOutBytes)) {
        failure = Failure(kAudioErrorFile, SdlErrorText());
        return false;
    }
    return true;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice()
    : SdlAudioDevice([](std::uint32_t output) { SDL_CloseAudioDevice(output); }) {}

SdlAudioDevice::SdlAudioDevice(AudioOutputCloser::CloseFunction closeOutput)
    : m_closer(std::move(closeOutput)) {}

SdlAudioDevice::~SdlAudioDevice() {
    CloseOutput();
    const bool allClosed = m_closer.WaitUntilIdle(kEndGrace);
    if (m_subsystemStarted && allClosed) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::uint16_t SdlAudioDevice::BufferFramesFor(int sampleRate) noexcept {
    // In 64 bits: twelve times a rate above 178,956,970 Hz does not fit in an int.
    constexpr std::int64_t kMaxMilliseconds = 12;
    const std::int64_t budget = kMaxMilliseconds * std::max(sampleRate, 0);
    std::uint16_t frames = 64;
    while (frames < 4096 && std::int64_t{frames} * 2 * 1000 <= budget) {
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
    const bool rateFits =
        format.SampleRate >= kMinOutputRate && format.SampleRate <= kMaxOutputRate;
    if (usable) {
        // The new output is opened while the old one still plays on, so that the old one can
        // close on the closing thread; a driver that refuses a second output keeps the old one,
        // and the sound is converted to it.
        const std::uint32_t output = rateFits ? OpenOutput(format) : 0;
        if (output != 0) {
            CloseOutput();
            UseOutput(output, format);
        }
        return true;
    }

    const bool replacingLost = m_output != 0;
    CloseOutput();
    const OutputFormat opened =
        rateFits ? format : OutputFormat{kDefaultRate, kDefaultSampleFormat, kDefaultChannels};
    std::uint32_t output = OpenOutput(opened);
    // A driver with room for one output only refuses a new one until the lost one is closed.
    if (output == 0 && replacingLost && m_closer.WaitUntilIdle(kEndGrace)) {
        output = OpenOutput(opened);
    }
    if (output == 0) {
        failure = Failure(kAudioErrorOutput, SdlErrorText());
        return false;
    }
    UseOutput(output, opened);
    return true;
}

std::uint32_t SdlAudioDevice::OpenOutput(const OutputFormat& format) {
    SDL_AudioSpec wanted{};
    wanted.freq = format.SampleRate;
    wanted.format = format.SampleFormat;
    wanted.channels = format.Channels;
    wanted.samples = BufferFramesFor(format.SampleRate);
    // No changes allowed: SDL converts to whatever the hardware takes, so the queued samples
    // stay in the output's own format.
    SDL_ClearError();
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

void SdlAudioDevice::UseOutput(std::uint32_t output, const OutputFormat& format) {
    m_output = output;
    m_outputFormat = format;
    m_outputFrames = BufferFramesFor(format.SampleRate);
}

void SdlAudioDevice::CloseOutput() noexcept {
    if (m_output == 0) {
        return;
    }
    Silence();
    m_closer.Hand(m_output);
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
    if (m_outputFormat == format) {
        m_sound.assign(samples, samples + length);
    } else {
        SDL_AudioSpec outputFormat{};
        outputFormat.freq = m_outputFormat.SampleRate;
        outputFormat.format = m_outputFormat.SampleFormat;
        outputFormat.channels = m_outputFormat.Channels;
        if (!ConvertSound(waveFormat, outputFormat, samples, length, m_sound, result)) {
            m_sound.clear();
            return result;
        }
    }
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
