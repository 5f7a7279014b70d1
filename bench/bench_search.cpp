// One search as the window runs it, the load of the four person files plus the scan, measured
// against the raw read of the same files in interleaved pairs of batches (Pairs.h).
#include <benchmark/benchmark.h>

#include "bench/support/Pairs.h"
#include "bench/support/PersonFolders.h"
#include "search/ResultTable.h"
#include "store/PersonTable.h"

namespace {

using namespace bench;

// x_raw is one search's time over the raw read of the same files, as the median of pairs.
void BM_Search500(benchmark::State& state) {
    const InFolder here(MakeDatabase("persons500"));
    std::vector<char> buffer(64 * 1024);
    PersonTable persons;
    ResultTable results;
    // An exact surname search for the last person: every surname is compared.
    const std::string wanted = Lines(kPersons, FieldWidth).substr((kPersons - 1) * 27, 25);
    const auto search = [&] {
        persons.LoadDatabase();
        benchmark::DoNotOptimize(
            results.Scan(persons, TMatchRule::Exact, TSearchField::Nume, wanted));
    };
    for (auto _ : state) {
        search();
    }
    const PairedFigures figures =
        PairedBatches([&] { benchmark::DoNotOptimize(ReadRaw(buffer)); }, search);
    state.counters["raw_ns"] = figures.Yardstick;
    state.counters["search_ns"] = figures.Measured;
    state.counters["x_raw"] = figures.Ratio;
    if (results.ResultCount() != 1) {
        state.SkipWithError("the search did not find its one person");
    }
}
BENCHMARK(BM_Search500);

}  // namespace
