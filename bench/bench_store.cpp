// Loading the person table, measured against the least any loader has to do: read the bytes of
// the four person files with plain system calls. Each benchmark works in a folder of its own
// below the current directory, made on first use.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PersonTable.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPersons = 500;
constexpr std::size_t kLongLineLength = 10000;           // with its CR LF
constexpr std::size_t kLongFileSize = 50 * 1000 * 1000;  // 5000 such lines

// `count` lines of `length` characters each (line end not counted), all different.
std::string Lines(std::size_t count, std::size_t length) {
    std::string text;
    text.reserve(count * (length + 2));
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = std::to_string(i) + "-";
        line.resize(length, static_cast<char>('a' + i % 26));
        text += line + "\r\n";
    }
    return text;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// A folder with four person files of 500 lines of 25 characters, except that the surname file
// has `surnameLines` lines of `surnameLength` characters.
fs::path MakeDatabase(const fs::path& folder, std::size_t surnameLines = kPersons,
                      std::size_t surnameLength = FieldWidth) {
    if (!fs::exists(folder / kSurnameFile)) {
        const std::string lines = Lines(kPersons, FieldWidth);
        for (const char* file : kPersonFiles) {
            WriteFile(folder / file, lines);
        }
        WriteFile(folder / kSurnameFile, Lines(surnameLines, surnameLength));
    }
    return folder;
}

// Makes a folder the current directory for as long as it lives.
class InFolder {
  public:
    explicit InFolder(const fs::path& folder) : m_previous(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(m_previous); }

  private:
    fs::path m_previous;
};

// Reads the four person files whole into `buffer` with open, read and close.
std::size_t ReadRaw(std::vector<char>& buffer) {
    std::size_t total = 0;
    for (const char* file : kPersonFiles) {
        const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return 0;
        }
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n <= 0) {
                break;
            }
            total += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    return total;
}

// Nanoseconds per call of `work`: the best of several batches, so that a stray interruption
// does not count.
template <typename Work>
double NanosPerCall(Work&& work, int callsPerBatch = 2000) {
    double best = 1e300;
    for (int batch = 0; batch < 7; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < callsPerBatch; ++i) {
            work();
        }
        const std::chrono::duration<double, std::nano> spent =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, spent.count() / callsPerBatch);
    }
    return best;
}

const fs::path kShortFolder = "persons500";
const fs::path kLongFolder = "long_surnames";

void BM_RawRead500(benchmark::State& state) {
    const InFolder here(MakeDatabase(kShortFolder));
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadRaw(buffer));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawRead500);

// Runs the benchmark's loads of the table; answers the nanoseconds one load took.
double TimedLoads(benchmark::State& state, PersonTable& table) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        table.LoadDatabase();
        benchmark::DoNotOptimize(table.PersonCount());
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / static_cast<double>(state.iterations());
}

// x_raw is this load's time over the raw read of the same files, measured alongside.
void BM_LoadDatabase500(benchmark::State& state) {
    const InFolder here(MakeDatabase(kShortFolder));
    std::vector<char> buffer(64 * 1024);
    const double raw = NanosPerCall([&] { benchmark::DoNotOptimize(ReadRaw(buffer)); });
    PersonTable table;
    const double load = TimedLoads(state, table);
    state.counters["raw_ns"] = raw;
    state.counters["x_raw"] = load / raw;
    if (table.PersonCount() != kPersons) {
        state.SkipWithError("the table did not load 500 persons");
    }
}
BENCHMARK(BM_LoadDatabase500);

// A 50 MB surname file of 10,000-character lines: the load stops after 500 persons, so it scans
// the first 5 MB. x_500 is this load's time over the 500-person load of 25-character fields.
void BM_LoadDatabaseLongSurnames(benchmark::State& state) {
    const double load500 = [] {
        const InFolder here(MakeDatabase(kShortFolder));
        PersonTable table;
        return NanosPerCall([&] { table.LoadDatabase(); }, 200);
    }();
    const InFolder here(
        MakeDatabase(kLongFolder, kLongFileSize / kLongLineLength, kLongLineLength - 2));
    PersonTable table;
    const double load = TimedLoads(state, table);
    state.SetBytesProcessed(state.iterations() * kPersons * kLongLineLength);
    state.counters["x_500"] = load / load500;
    if (table.PersonCount() != kPersons) {
        state.SkipWithError("the table did not load 500 persons");
    }
}
BENCHMARK(BM_LoadDatabaseLongSurnames)->Unit(benchmark::kMicrosecond);

}  // namespace
