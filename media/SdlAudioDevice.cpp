#include "media/SdlAudioDevice.h"

#include "media/SdlLibrary.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The texts of this back end's own failures, which SDL has no words for.
constexpr const char* kNotOpenText = "The device is not open";

constexpr SDL_AudioFormat kDefaultSampleFormat = AUDIO_S16SYS;

struct WaveBufferDeleter {
    const SdlLibrary* sdl;
    void operator()(Uint8* buffer) const noexcept { sdl->FreeWAV(buffer); }
};
using WaveBuffer = std::unique_ptr<Uint8, WaveBufferDeleter>;

struct AudioStreamDeleter {
    const SdlLibrary* sdl;
    void operator()(SDL_AudioStream* stream) const noexcept { sdl->FreeAudioStream(stream); }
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
std::string SdlErrorText(const SdlLibrary& sdl) {
    return sdl.GetError();
}

// Moves what the stream has converted so far to the end of `out`, up to `maxBytes` in all.
bool TakeConverted(const SdlLibrary& sdl, SDL_AudioStream* stream, std::vector<std::uint8_t>& out,
                   std::size_t maxBytes) {
    const std::size_t available = static_cast<std::size_t>(sdl.AudioStreamAvailable(stream));
    const std::size_t take = std::min(available, maxBytes - out.size());
    if (take == 0) {
        return true;
    }
    const std::size_t start = out.size();
    out.resize(start + take);
    const int got = sdl.AudioStreamGet(stream, out.data() + start, static_cast<int>(take));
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
bool ConvertSound(const SdlLibrary& sdl, const SDL_AudioSpec& from, const SDL_AudioSpec& to,
                  const Uint8* samples, Uint32 length, std::vector<std::uint8_t>& out,
                  AudioResult& failure) {
    out.clear();
    sdl.ClearError();
    const AudioStream stream(
        sdl.NewAudioStream(from.format, from.channels, from.freq, to.format, to.channels, to.freq),
        AudioStreamDeleter{&sdl});
    if (!stream) {
        failure = Failure(kAudioErrorFile, SdlErrorText(sdl));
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
        if (sdl.AudioStreamPut(stream.get(), samples + done, piece) != 0 ||
            !TakeConverted(sdl, stream.get(), out, maxOutBytes)) {
            failure = Failure(kAudioErrorFile, SdlErrorText(sdl));
            return false;
        }
    }
    if (sdl.AudioStreamFlush(stream.get()) != 0 ||
        !TakeConverted(sdl, stream.get(), out, maxOutBytes)) {
        failure = Failure(kAudioErrorFile, SdlErrorText(sdl));
        return false;
    }
    return true;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice() : SdlAudioDevice(CloseFunction()) {}

SdlAudioDevice::SdlAudioDevice(CloseFunction closeOutput, std::chrono::milliseconds quietSpell,
                               std::string library)
    : m_closer(closeOutput ? std::move(closeOutput) : CloseThroughLibrary(library)),
      m_quietSpell(quietSpell),
      m_libraryName(std::move(library)) {}

// Outputs are only ever handed over after the library has been loaded for them.
AudioOutputCloser::CloseFunction SdlAudioDevice::CloseThroughLibrary(const std::string& library) {
    return [library](std::uint32_t output) {
        std::string failure;
        if (const SdlLibrary* sdl = SdlLibrary::Load(library, failure)) {
            sdl->CloseAudioDevice(output);
        }
    };
}

SdlAudioDevice::~SdlAudioDevice() {
    TakeOutputBack();
    CloseOutput();
    const bool allClosed = m_closer.WaitUntilIdle(kEndGrace);
    if (m_subsystemStarted && allClosed) {
        m_sdl->QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::TakeOutputBack() noexcept {
    if (m_output != 0 && !m_closer.Reclaim()) {
        // Closed after its quiet spell: the next sound opens a new one.
        m_output = 0;
        m_outputFormat = {};
        m_outputFrames = 0;
    }
}

void SdlAudioDevice::LendOutputWhileQuiet() noexcept {
    if (m_output == 0) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    m_closer.CloseWhenQuiet(m_output, std::max(now, m_soundEnds) + m_quietSpell);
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
    std::string missing;
    if (m_sdl == nullptr && (m_sdl = SdlLibrary::Load(m_libraryName, missing)) == nullptr) {
        failure = Failure(kAudioErrorSubsystem, missing);
        return false;
    }
    m_sdl->ClearError();
    // SDL would otherwise catch Ctrl+C and the end signal for an event queue that nobody reads
    // here, and the program could no longer be stopped from outside.
    m_sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (m_sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = Failure(kAudioErrorSubsystem, SdlErrorText(*m_sdl));
        return false;
    }
    m_subsystemStarted = true;
    return true;
}

bool SdlAudioDevice::PrepareOutput(const OutputFormat& format, AudioResult& failure) {
    // An output that SDL has lost stays stopped for good and would swallow every sound.
    const bool usable = m_output != 0 && m_sdl->GetAudioDeviceStatus(m_output) != SDL_AUDIO_STOPPED;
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

    CloseOutput();
    const OutputFormat opened =
        rateFits ? format : OutputFormat{kDefaultRate, kDefaultSampleFormat, kDefaultChannels};
    std::uint32_t output = OpenOutput(opened);
    // A driver with room for one output only refuses a new one until the old one is closed: one
    // that was lost, or one closed after its quiet spell just as this sound came.
    if (output == 0 && m_closer.WaitUntilIdle(kEndGrace)) {
        output = OpenOutput(opened);
    }
    if (output == 0) {
        failure = Failure(kAudioErrorOutput, SdlErrorText(*m_sdl));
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
    m_sdl->ClearError();
    return m_sdl->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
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
    m_sdl->PauseAudioDevice(m_output, 1);
    m_sdl->ClearQueuedAudio(m_output);
}

AudioDeviceId SdlAudioDevice::NextId() noexcept {
    ++m_lastId;
    if (m_lastId == 0) {
        m_lastId = 1;
    }
    return m_lastId;
}

// Every command takes the output back from the closer first, and lends it again when it is
// done, to be closed once nothing has played for the quiet spell.
AudioOpenResult SdlAudioDevice::Open(const std::string& fileName) {
    TakeOutputBack();
    AudioOpenResult result = OpenSound(fileName);
    LendOutputWhileQuiet();
    return result;
}

AudioOpenResult SdlAudioDevice::OpenSound(const std::string& fileName) {
    AudioOpenResult result;
    if (m_openId != 0) {
        CloseSound(m_openId);
    }
    if (!StartSubsystem(result)) {
        return result;
    }

    SDL_AudioSpec waveFormat{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    m_sdl->ClearError();
    if (m_sdl->LoadWAV_RW(m_sdl->RWFromFile(fileName.c_str(), "rb"), 1, &waveFormat, &samples,
                          &length) == nullptr) {
        static_cast<AudioResult&>(result) = Failure(kAudioErrorFile, SdlErrorText(*m_sdl));
        return result;
    }
    const WaveBuffer wave(samples, WaveBufferDeleter{m_sdl});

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
        if (!ConvertSound(*m_sdl, waveFormat, outputFormat, samples, length, m_sound, result)) {
            m_sound.clear();
            return result;
        }
    }
    m_soundFormat = m_outputFormat;
    m_started = false;
    m_openId = NextId();
    result.Id = m_openId;
    return result;
}

AudioResult SdlAudioDevice::Play(AudioDeviceId id) {
    TakeOutputBack();
    const AudioResult result = PlaySound(id);
    LendOutputWhileQuiet();
    return result;
}

AudioResult SdlAudioDevice::PlaySound(AudioDeviceId id) {
    if (id == 0 || id != m_openId) {
        return Failure(kAudioErrorNotOpen, kNotOpenText);
    }
    if (m_output == 0) {
        // The output was closed after its quiet spell between the open and the play.
        AudioResult failure;
        if (!PrepareOutput(m_soundFormat, failure)) {
            return failure;
        }
    }
    // From the start: whatever an earlier Play of this device left queued goes first.
    Silence();
    m_sdl->ClearError();
    if (!m_sound.empty() &&
        m_sdl->QueueAudio(m_output, m_sound.data(), static_cast<Uint32>(m_sound.size())) != 0) {
        return Failure(kAudioErrorOutput, SdlErrorText(*m_sdl));
    }
    m_sdl->PauseAudioDevice(m_output, 0);
    m_started = true;
    m_soundEnds = std::chrono::steady_clock::now() + SoundLength();
    return {};
}

// How long the open sound plays, from its size in the output's format.
std::chrono::milliseconds SdlAudioDevice::SoundLength() const noexcept {
    const std::int64_t frameBytes =
        std::int64_t{SDL_AUDIO_BITSIZE(m_outputFormat.SampleFormat) / 8} * m_outputFormat.Channels;
    if (frameBytes <= 0 || m_outputFormat.SampleRate <= 0) {
        return {};
    }
    const std::int64_t frames = static_cast<std::int64_t>(m_sound.size()) / frameBytes;
    return std::chrono::milliseconds(frames * 1000 / m_outputFormat.SampleRate + 1);
}

AudioResult SdlAudioDevice::Close(AudioDeviceId id) {
    TakeOutputBack();
    const AudioResult result = CloseSound(id);
    LendOutputWhileQuiet();
    return result;
}

AudioResult SdlAudioDevice::CloseSound(AudioDeviceId id) {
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
    if (id == 0 || id != m_openId || !m_started) {
        return false;
    }
    // A sound whose output has been lent out is over: it is lent for after its end.
    TakeOutputBack();
    // The queue empties when its last samples go to the driver, one buffer before they are
    // heard; for the end of a cue that is close enough.
    const bool playing = m_output != 0 && m_sdl->GetQueuedAudioSize(m_output) > 0;
    LendOutputWhileQuiet();
    return playing;
}
