// Start-up of the whole program to its first shown main window, against a bare Qt main window,
// each as a process of its own; the peak memory of each process is reported beside the time.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

// Runs the program once; answers its peak resident memory in KiB, or -1 when it failed.
long RunOnce(const std::string& program) {
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

void Startup(benchmark::State& state, const char* program) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string path = std::string(QUILLO_STARTUP_DIR) + "/" + program;
    long peak = 0;
    for (auto _ : state) {
        const long kib = RunOnce(path);
        if (kib < 0) {
            state.SkipWithError("the program did not start and end cleanly");
            return;
        }
        peak = std::max(peak, kib);
    }
    state.counters["peak_rss_KiB"] = static_cast<double>(peak);
}

}  // namespace

BENCHMARK_CAPTURE(Startup, bare_qt_window, "startup_bare")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Startup, quillo_main_window, "startup_form")->Unit(benchmark::kMillisecond);
