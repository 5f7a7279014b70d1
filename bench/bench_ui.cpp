// Start-up of the program to its first drawing on a real X server, against a bare Qt main
// window: each started as a process of its own on a private Xvfb, in interleaved pairs, until
// the X server sees the first drawing into its mapped window (DrawingWatch). The figures are the
// medians over the pairs: the time from the start of the process, the peak memory at that
// moment, and the instructions callgrind counts up to it, each with its ratio to the bare
// window's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/startup/FirstDrawing.h"
#include "bench/support/Pairs.h"
#include "tests/e2e/XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bench::PairedFigures;

constexpr int kTimedPairs = 21;
constexpr int kCountedPairs = 3;

// A private X server and a data folder for the program, made from the shipped defaults, for
// as long as a benchmark runs.
class StartupBench {
  public:
    StartupBench()
        : m_folder(fs::temp_directory_path() / ("quillo-startup-" + std::to_string(::getpid()))),
          m_server(m_folder / "xvfb.log"),
          m_watch(m_server.Display()) {
        fs::create_directories(m_folder / "run");
        fs::copy(QUILLO_SHARE_DIR, m_folder / "run", fs::copy_options::recursive);
    }
    ~StartupBench() {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    DrawingWatch& Watch() { return m_watch; }

    ChildProcess::Options Bare() const { return Options(QUILLO_BARE_WINDOW); }
    ChildProcess::Options Program() const { return Options(QUILLO_PROGRAM); }

  private:
    ChildProcess::Options Options(const char* program) const {
        ChildProcess::Options options;
        options.arguments = {program};
        options.environment = {{"DISPLAY", m_server.Display()},
                               {"QT_QPA_PLATFORM", "xcb"},
                               {"SDL_AUDIODRIVER", "dummy"}};
        options.unset = {"WAYLAND_DISPLAY"};
        options.workingFolder = m_folder / "run";
        options.outputFile = m_folder / "program.log";
        return options;
    }

    fs::path m_folder;
    XServer m_server;
    DrawingWatch m_watch;
};

void BM_StartupToFirstDrawing(benchmark::State& state) {
    StartupBench bench;
    bool failed = false;
    const auto run = [&](const ChildProcess::Options& options, auto figure) {
        const FirstDrawing drawing = bench.Watch().Run(options, 20s);
        failed = failed || !drawing.Drawn;
        return figure(drawing);
    };
    const auto time = [](const FirstDrawing& d) { return d.Milliseconds; };
    const auto memory = [](const FirstDrawing& d) { return static_cast<double>(d.PeakKiB); };
    for (auto _ : state) {
        // Each program once first, unmeasured, so that both find their files in the page cache.
        run(bench.Bare(), time);
        run(bench.Program(), time);
        const PairedFigures times = bench::MedianOfPairs(
            kTimedPairs, [&] { return run(bench.Bare(), time); },
            [&] { return run(bench.Program(), time); });
        const PairedFigures memories = bench::MedianOfPairs(
            5, [&] { return run(bench.Bare(), memory); },
            [&] { return run(bench.Program(), memory); });
        state.counters["bare_ms"] = times.Yardstick;
        state.counters["quillo_ms"] = times.Measured;
        state.counters["x_time"] = times.Ratio;
        state.counters["bare_KiB"] = memories.Yardstick;
        state.counters["quillo_KiB"] = memories.Measured;
        state.counters["x_memory"] = memories.Ratio;
    }
    if (failed) {
        state.SkipWithError("a program did not draw its window");
    }
}
BENCHMARK(BM_StartupToFirstDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StartupInstructions(benchmark::State& state) {
    if (std::system("valgrind --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("valgrind is not installed");
        return;
    }
    StartupBench bench;
    bool failed = false;
    const auto count = [&](const ChildProcess::Options& options) {
        const FirstDrawing drawing = bench.Watch().RunCounted(options, 120s);
        failed = failed || !drawing.Drawn;
        return static_cast<double>(drawing.Instructions);
    };
    for (auto _ : state) {
        const PairedFigures counts = bench::MedianOfPairs(
            kCountedPairs, [&] { return count(bench.Bare()); },
            [&] { return count(bench.Program()); });
        state.counters["bare_Minstr"] = counts.Yardstick / 1e6;
        state.counters["quillo_Minstr"] = counts.Measured / 1e6;
        state.counters["x_instructions"] = counts.Ratio;
    }
    if (failed) {
        state.SkipWithError("a program did not draw its window under callgrind");
    }
}
BENCHMARK(BM_StartupInstructions)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
