// How long a cue keeps the window's thread, and how fast it silences the cue before it. Runs in
// an empty current folder, into which it writes the program's cue sounds first. SDL plays to its
// dummy driver unless SDL_AUDIODRIVER says otherwise; the dummy driver takes samples at the pace
// of a real sound card, so a sound is really being played when it is cut off.
//
// What "silenced" means here: once the stop call returns, SDL's output thread takes no more of
// the old sound, and what it took before is at most the one buffer it has handed to the driver.
// So a cut sound is heard for at most the stop call plus one buffer (the buffer_ms counter).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "media/CueFiles.h"
#include "media/CueSounds.h"
#include "media/MediaPlayer.h"
#include "media/SdlAudioDevice.h"
#include "media/WaveFile.h"

namespace {

using namespace std::chrono_literals;

void PrepareCueFiles() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::filesystem::create_directories(std::string(kWaveFolder));
    for (const std::string_view cue : kCueFiles) {
        const std::string bytes = EncodeWave(SynthesiseCue(cue), kCueSampleRate);
        std::ofstream(std::string(cue), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

// A whole cue as a handler sees it, with its file in the page cache and SDL started: close the
// cue still playing, load and open the file, start it.
void BM_PlayCueWarm(benchmark::State& state) {
    PrepareCueFiles();
    TMediaPlayer player(std::make_unique<SdlAudioDevice>());
    player.PlayCue(kCueGlass);
    std::size_t next = 0;
    for (auto _ : state) {
        player.PlayCue(kCueFiles[next++ % kCueFiles.size()]);
    }
}
BENCHMARK(BM_PlayCueWarm)->Unit(benchmark::kMicrosecond);

// Cues whose file has another rate than the program's own sounds, one after a cue of the usual
// rate: a new output beside the old one where the driver allows it, else the sound converted to
// the output there is (the dummy driver has room for one output only).
void BM_PlayCueOfAnotherRate(benchmark::State& state) {
    PrepareCueFiles();
    const int rate = static_cast<int>(state.range(0));
    const std::string bytes = EncodeWave(SynthesiseCue(kCueGlass), rate);
    std::ofstream(std::string(kCueGlass), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    TMediaPlayer player(std::make_unique<SdlAudioDevice>());
    player.PlayCue(kCueFall2);
    for (auto _ : state) {
        player.PlayCue(kCueGlass);
        state.PauseTiming();
        player.PlayCue(kCueFall2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayCueOfAnotherRate)->Arg(8000)->Arg(44100)->Unit(benchmark::kMicrosecond);

// A short sound of the cues' format, for the benchmarks that wait for it to end.
void WriteShortCue(std::string_view cue) {
    const std::vector<std::int16_t> samples(kCueSampleRate / 100, 1000);  // 10 ms
    const std::string bytes = EncodeWave(samples, kCueSampleRate);
    std::ofstream(std::string(cue), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A cue after a quiet spell, when the output has been closed: it opens a new one.
void BM_PlayCueAfterQuietSpell(benchmark::State& state) {
    PrepareCueFiles();
    WriteShortCue(kCueGlass);
    constexpr auto kSpell = 20ms;
    TMediaPlayer player(std::make_unique<SdlAudioDevice>(SdlAudioDevice::CloseFunction(), kSpell));
    player.PlayCue(kCueGlass);
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(10ms + kSpell + 40ms);  // the sound, the spell, the close
        state.ResumeTiming();
        player.PlayCue(kCueGlass);
    }
}
BENCHMARK(BM_PlayCueAfterQuietSpell)->Unit(benchmark::kMicrosecond)->Iterations(30);

// The wake-ups of every thread of this process but the calling one: what SDL's output thread
// and the closing thread cost while nothing plays.
long OtherThreadsSwitches() {
    long total = 0;
    const auto self = std::to_string(gettid());
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self) {
            continue;
        }
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                total += std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    return total;
}

// Wake-ups per second of the other threads, over one idle second after a cue has played and its
// quiet spell has passed; with the output kept open (a spell longer than the run) for comparison.
void BM_AudioWakeupsWhileIdle(benchmark::State& state) {
    PrepareCueFiles();
    WriteShortCue(kCueGlass);
    const bool keptOpen = state.range(0) == 0;
    const auto spell = keptOpen ? std::chrono::milliseconds(1h) : std::chrono::milliseconds(50);
    TMediaPlayer player(std::make_unique<SdlAudioDevice>(SdlAudioDevice::CloseFunction(), spell));
    double perSecond = 0;
    for (auto _ : state) {
        player.PlayCue(kCueGlass);
        std::this_thread::sleep_for(300ms);
        const long before = OtherThreadsSwitches();
        std::this_thread::sleep_for(1s);
        perSecond = static_cast<double>(OtherThreadsSwitches() - before);
    }
    state.counters["wakeups_per_s"] = perSecond;
}
BENCHMARK(BM_AudioWakeupsWhileIdle)
    ->ArgName("closed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The stop of a sound that is playing, as the next cue does it first.
void BM_SilencePlayingSound(benchmark::State& state) {
    PrepareCueFiles();
    SdlAudioDevice device;
    for (auto _ : state) {
        state.PauseTiming();
        const AudioOpenResult opened = device.Open(std::string(kCueMusicaop));
        if (!opened.Ok()) {
            state.SkipWithError(opened.Text.c_str());
            break;
        }
        device.Play(opened.Id);
        std::this_thread::sleep_for(3ms);  // the output thread is now taking the sound
        state.ResumeTiming();
        device.Close(opened.Id);
    }
    state.counters["buffer_ms"] = device.BufferMilliseconds();
}
BENCHMARK(BM_SilencePlayingSound)->Unit(benchmark::kMicrosecond)->Iterations(200);

// What closing SDL's output itself costs, with its default buffer and with ours: the reason the
// output is only paused between cues, and closed on a thread of its own after a quiet spell.
void BM_SdlCloseAudioDevice(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const std::vector<std::int16_t> second(kCueSampleRate, 1000);
    for (auto _ : state) {
        state.PauseTiming();
        SDL_AudioSpec wanted{};
        wanted.freq = kCueSampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = static_cast<Uint16>(state.range(0));
        const SDL_AudioDeviceID output = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (output == 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        SDL_QueueAudio(output, second.data(), static_cast<Uint32>(second.size() * 2));
        SDL_PauseAudioDevice(output, 0);
        std::this_thread::sleep_for(20ms);
        state.ResumeTiming();
        SDL_CloseAudioDevice(output);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
BENCHMARK(BM_SdlCloseAudioDevice)
    ->Arg(256)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
