// Loading the person table, measured against the least any loader has to do: read the bytes of
// the four person files with plain system calls. Each benchmark works in a folder of its own
// below the current directory, made on first use. The ratios come from interleaved pairs of
// batches (Pairs.h); the time Google Benchmark shows is that of the loads alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/Pairs.h"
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

void TimedLoads(benchmark::State& state, PersonTable& table) {
    for (auto _ : state) {
        table.LoadDatabase();
        benchmark::DoNotOptimize(table.PersonCount());
    }
}

// x_raw is a load's time over the raw read of the same files, as the median of pairs.
void BM_LoadDatabase500(benchmark::State& state) {
    const InFolder here(MakeDatabase(kShortFolder));
    std::vector<char> buffer(64 * 1024);
    PersonTable table;
    TimedLoads(state, table);
    const PairedFigures figures = PairedBatches([&] { benchmark::DoNotOptimize(ReadRaw(buffer)); },
                                                [&] { table.LoadDatabase(); });
    state.counters["raw_ns"] = figures.Yardstick;
    state.counters["load_ns"] = figures.Measured;
    state.counters["x_raw"] = figures.Ratio;
    if (table.PersonCount() != kPersons) {
        state.SkipWithError("the table did not load 500 persons");
    }
}
BENCHMARK(BM_LoadDatabase500);

// A 50 MB surname file of 10,000-character lines: the load stops after 500 persons, so it scans
// the first 5 MB. GB_per_s is the median speed of the long loads over the pairs, x_500 their
// time over the 500-person load of 25-character fields.
void BM_LoadDatabaseLongSurnames(benchmark::State& state) {
    MakeDatabase(kShortFolder);
    MakeDatabase(kLongFolder, kLongFileSize / kLongLineLength, kLongLineLength - 2);
    PersonTable table;
    {
        const InFolder here(kLongFolder);
        TimedLoads(state, table);
    }
    const auto loadIn = [&table](const fs::path& folder) {
        const InFolder here(folder);
        table.LoadDatabase();
    };
    const PairedFigures figures =
        PairedBatches([&] { loadIn(kShortFolder); }, [&] { loadIn(kLongFolder); }, 20);
    state.SetBytesProcessed(state.iterations() * kPersons * kLongLineLength);
    state.counters["GB_per_s"] = kPersons * kLongLineLength / figures.Measured;
    state.counters["x_500"] = figures.Ratio;
    if (table.PersonCount() != kPersons) {
        state.SkipWithError("the table did not load 500 persons");
    }
}
BENCHMARK(BM_LoadDatabaseLongSurnames)->Unit(benchmark::kMicrosecond);

}  // namespace
