// Adding a person, measured against the same add without the rollback journal: the four files
// held, read, the new line written to each and each synced, as the add did before it kept a
// journal. The journal's cost is its own write and the two folder syncs around the change.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/support/Pairs.h"
#include "bench/support/PersonFolders.h"
#include "store/PersonTable.h"
#include "store/PersonWriter.h"

namespace {

using namespace bench;

const fs::path kAddFolder = "adds";
constexpr std::size_t kStartPersons = 250;
// The folder goes back to kStartPersons persons after this many adds, outside the timing.
constexpr int kAddsPerRound = 200;

void ResetPersons() {
    const std::string lines = Lines(kStartPersons, FieldWidth);
    for (const char* file : kPersonFiles) {
        WriteFile(file, lines);
    }
}

// The add without a journal, with plain system calls: hold the four files, read each whole,
// write the new line at its end and put it on the disk.
bool AddWithoutJournal(const std::string& field) {
    int fds[4];
    for (std::size_t i = 0; i < 4; ++i) {
        fds[i] = ::open(kPersonFiles[i], O_RDWR | O_CLOEXEC);
        if (fds[i] < 0 || ::flock(fds[i], LOCK_EX | LOCK_NB) != 0) {
            return false;
        }
    }
    std::vector<char> buffer(64 * 1024);
    for (const int fd : fds) {
        off_t size = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
            size += n;
        }
        const std::string line = field + "\r\n";
        if (::ftruncate(fd, size) != 0 || ::lseek(fd, size, SEEK_SET) != size ||
            ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
            ::fsync(fd) != 0) {
            return false;
        }
    }
    for (const int fd : fds) {
        ::close(fd);
    }
    return true;
}

template <typename Add>
void TimedAdds(benchmark::State& state, Add&& add) {
    fs::create_directories(kAddFolder / "database");
    const InFolder here(kAddFolder);
    ResetPersons();
    int adds = 0;
    for (auto _ : state) {
        if (!add()) {
            state.SkipWithError("the add failed");
            break;
        }
        if (++adds == kAddsPerRound) {
            state.PauseTiming();
            ResetPersons();
            adds = 0;
            state.ResumeTiming();
        }
    }
}

void BM_AddPersonWithoutJournal(benchmark::State& state) {
    TimedAdds(state, [] { return AddWithoutJournal("Popescu-Ionescu"); });
}
BENCHMARK(BM_AddPersonWithoutJournal)->Unit(benchmark::kMicrosecond)->UseRealTime();

bool AddThroughTheWriter(PersonWriter& writer) {
    return writer.Add({"Popescu-Ionescu", "Popescu-Ionescu", "Popescu-Ionescu",
                       "Popescu-Ionescu"}) == TAddResult::Added;
}

// x_without is an add's time over the add without a journal, as the median of interleaved
// pairs of batches; each batch starts from the same folder of kStartPersons persons.
void BM_AddPerson(benchmark::State& state) {
    PersonWriter writer;
    TimedAdds(state, [&writer] { return AddThroughTheWriter(writer); });
    const InFolder here(kAddFolder);
    bool failed = false;
    constexpr int kAddsPerBatch = 20;
    const auto batch = [&](auto&& add) {
        ResetPersons();
        return NanosPerCallInBatch([&] { failed |= !add(); }, kAddsPerBatch);
    };
    const PairedFigures figures = MedianOfPairs(
        15, [&] { return batch([] { return AddWithoutJournal("Popescu-Ionescu"); }); },
        [&] { return batch([&writer] { return AddThroughTheWriter(writer); }); });
    if (failed) {
        state.SkipWithError("an add of the pairs failed");
        return;
    }
    state.counters["without_us"] = figures.Yardstick / 1000;
    state.counters["add_us"] = figures.Measured / 1000;
    state.counters["x_without"] = figures.Ratio;
}
BENCHMARK(BM_AddPerson)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
