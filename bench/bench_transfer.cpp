// The companion's import and export, each measured against what it is held to: importing a file
// of 500 persons into an empty folder against one single add (both are ruled by their syncs),
// and exporting 500 persons against one load of the same folder. Each ratio is the median of
// interleaved pairs (Pairs.h): x_add for the import, x_load for the exports.
#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <string>

#include "bench/support/Pairs.h"
#include "bench/support/PersonFolders.h"
#include "companion/Companion.h"
#include "store/PersonTable.h"
#include "store/PersonWriter.h"

namespace {

using namespace bench;

const fs::path kImportFolder = "imports";
const fs::path kExportFolder = "exports";

void EmptyPersonFiles() {
    for (const char* file : kPersonFiles) {
        WriteFile(file, "");
    }
}

// 500 cards as a phone writes them, every field full.
std::string FiveHundredCards() {
    std::string cards;
    for (std::size_t i = 0; i < kPersons; ++i) {
        const std::string n = std::to_string(i);
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Surname-" + n + ";Given-" + n +
                 ";;;\r\nFN:Given-" + n + " Surname-" + n + "\r\nTEL;TYPE=cell:+40 721 " + n +
                 "\r\nEMAIL:person" + n + "@example.ro\r\nEND:VCARD\r\n";
    }
    return cards;
}

// Takes what is written and drops it, as /dev/null does on a usual system. Some machines have
// a plain file in its place, where every export would also pay for the file's pages, which is
// no part of the export.
class DroppedOutput : public std::streambuf {
  protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// Standard output is dropped as the export hands it over, part by part.
int Run(const QStringList& words) {
    std::istringstream in;
    DroppedOutput dropped;
    std::ostream out(&dropped);
    std::ostringstream err;
    return RunCompanion(words, {in, out, err});
}

bool SingleAdd(PersonWriter& writer) {
    return writer.Add({"Surname-1", "Given-1", "+40 721 1", "person1@example.ro"}) ==
           TAddResult::Added;
}

bool Import500() {
    return Run({"quillo", "import", "cards.vcf"}) == 0;
}

void BM_TransferSingleAdd(benchmark::State& state) {
    fs::create_directories(kImportFolder / "database");
    const InFolder here(kImportFolder);
    PersonWriter writer;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyPersonFiles();
        state.ResumeTiming();
        if (!SingleAdd(writer)) {
            state.SkipWithError("the add failed");
            break;
        }
    }
}
BENCHMARK(BM_TransferSingleAdd)->Unit(benchmark::kMicrosecond)->UseRealTime();

// x_add is the import's time over one single add into the same emptied folder, as the median of
// interleaved pairs of batches; the files are emptied before every call, unmeasured.
void BM_Import500Cards(benchmark::State& state) {
    fs::create_directories(kImportFolder / "database");
    const InFolder here(kImportFolder);
    WriteFile(fs::path(".") / "cards.vcf", FiveHundredCards());
    for (auto _ : state) {
        state.PauseTiming();
        EmptyPersonFiles();
        state.ResumeTiming();
        if (!Import500()) {
            state.SkipWithError("the import failed");
            return;
        }
    }
    PersonWriter writer;
    bool failed = false;
    constexpr int kCalls = 5;
    constexpr int kPairs = 15;
    const PairedFigures figures = MedianOfPairs(
        kPairs,
        [&] {
            return NanosPerCallAfterSetup(
                EmptyPersonFiles, [&] { failed |= !SingleAdd(writer); }, kCalls);
        },
        [&] {
            return NanosPerCallAfterSetup(
                EmptyPersonFiles, [&] { failed |= !Import500(); }, kCalls);
        });
    if (failed) {
        state.SkipWithError("an add or an import of the pairs failed");
        return;
    }
    state.counters["add_ns"] = figures.Yardstick;
    state.counters["import_ns"] = figures.Measured;
    state.counters["x_add"] = figures.Ratio;
    EmptyPersonFiles();
    if (!Import500()) {
        state.SkipWithError("the import failed");
        return;
    }
    PersonTable table;
    table.LoadDatabase();
    state.counters["persons"] = table.PersonCount();
}
BENCHMARK(BM_Import500Cards)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TransferLoad500(benchmark::State& state) {
    const InFolder here(MakeDatabase(kExportFolder));
    PersonTable table;
    for (auto _ : state) {
        table.LoadDatabase();
        benchmark::DoNotOptimize(table.PersonCount());
    }
}
BENCHMARK(BM_TransferLoad500)->Unit(benchmark::kMicrosecond);

// x_load is the export's time over one load of the same folder, as the median of interleaved
// pairs of batches.
void BM_Export500(benchmark::State& state, const char* format) {
    const InFolder here(MakeDatabase(kExportFolder));
    bool failed = false;
    const auto exportAll = [&] { failed |= Run({"quillo", "export", "--format", format}) != 0; };
    for (auto _ : state) {
        exportAll();
        if (failed) {
            state.SkipWithError("the export failed");
            return;
        }
    }
    PersonTable table;
    const PairedFigures figures = PairedBatches(
        [&] {
            table.LoadDatabase();
            benchmark::DoNotOptimize(table.PersonCount());
        },
        exportAll, 20);
    if (failed || table.PersonCount() != kPersons) {
        state.SkipWithError("a load or an export of the pairs failed");
        return;
    }
    state.counters["load_ns"] = figures.Yardstick;
    state.counters["export_ns"] = figures.Measured;
    state.counters["x_load"] = figures.Ratio;
}
BENCHMARK_CAPTURE(BM_Export500, vcard, "vcard")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Export500, csv, "csv")->Unit(benchmark::kMicrosecond);

}  // namespace
