// Loading the person table, measured against the least any loader has to do: read the bytes of
// the four person files with plain system calls. Each benchmark works in a folder of its own
// below the current directory, made on first use.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/PersonFolders.h"
#include "store/PersonTable.h"

namespace {

using namespace bench;

constexpr std::size_t kLongLineLength = 10000;           // with its CR LF
constexpr std::size_t kLongFileSize = 50 * 1000 * 1000;  // 5000 such lines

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
