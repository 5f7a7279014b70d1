// One search as the window runs it, the load of the four person files plus the scan, measured
// against the raw read of the same files.
#include <benchmark/benchmark.h>

#include "bench/support/PersonFolders.h"
#include "search/ResultTable.h"
#include "store/PersonTable.h"

namespace {

using namespace bench;

// x_raw is one search's time over the raw read of the same files, measured alongside.
void BM_Search500(benchmark::State& state) {
    const InFolder here(MakeDatabase("persons500"));
    std::vector<char> buffer(64 * 1024);
    const double raw = NanosPerCall([&] { benchmark::DoNotOptimize(ReadRaw(buffer)); });
    PersonTable persons;
    ResultTable results;
    // An exact surname search for the last person: every surname is compared.
    const std::string wanted = Lines(kPersons, FieldWidth).substr((kPersons - 1) * 27, 25);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        persons.LoadDatabase();
        benchmark::DoNotOptimize(
            results.Scan(persons, TMatchRule::Exact, TSearchField::Nume, wanted));
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    state.counters["raw_ns"] = raw;
    state.counters["x_raw"] = spent.count() / static_cast<double>(state.iterations()) / raw;
    if (results.ResultCount() != 1) {
        state.SkipWithError("the search did not find its one person");
    }
}
BENCHMARK(BM_Search500);

}  // namespace
