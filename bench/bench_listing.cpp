// The full listing of 500 persons through the main window, from the handler's start to its
// end: the cue, the load, the scan and the 500 entries put into the result list. The window is
// drawn offscreen, the sound goes to SDL's dummy driver, and the message boxes answer at once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/support/PersonFolders.h"
#include "ui/Application.h"
#include "ui/MessageBoxes.h"
#include "ui/Unit1.h"
#include "ui/controls/SimpleComboBox.h"
#include "ui/controls/StatusBar.h"

namespace {

using namespace bench;

class SilentMessageBoxes : public TMessageBoxes {
  public:
    void ShowMessage(const QString&) override {}
    bool Confirm(const QString&) override { return false; }
    void Inform(const QString&) override {}
    void ReportError(const QString&) override { ++errors; }
    int errors = 0;
};

// The main window, shown, over a folder of 500 persons that holds the listing's cue, with message
// boxes that answer at once and count the errors reported.
struct ListingWindow {
    ListingWindow() : here(MakeDatabase("listing500")) {
        fs::create_directories("wavfiles");
        fs::copy_file(fs::path(QUILLO_WAVFILES_DIR) / "glass.wav", "wavfiles/glass.wav",
                      fs::copy_options::overwrite_existing);
        TFormServices services;
        auto silent = std::make_unique<SilentMessageBoxes>();
        boxes = silent.get();
        services.Boxes = std::move(silent);
        form = std::make_unique<TForm1>(std::move(services));
        form->show();
        shown = QTest::qWaitForWindowExposed(form.get());
    }

    const InFolder here;
    SilentMessageBoxes* boxes = nullptr;
    std::unique_ptr<TForm1> form;
    bool shown = false;
};

void BM_FullListing500(benchmark::State& state) {
    ListingWindow window;
    if (!window.shown) {
        state.SkipWithError("the window did not show");
        return;
    }
    TForm1& form = *window.form;
    for (auto _ : state) {
        form.Dispatch(&TForm1::Tot1Click, &form, "Tot1Click");
    }
    if (form.ComboBox1->Count() != static_cast<int>(kPersons) || window.boxes->errors != 0) {
        state.SkipWithError("the listing did not list 500 persons");
    }
}
BENCHMARK(BM_FullListing500)->Unit(benchmark::kMillisecond);

// The same listing to the end of its drawing: the handler, then the painting it leaves behind
// (the list with its 500 entries, the results panel), as a click on Tot1 is followed.
void BM_FullListingPainted500(benchmark::State& state) {
    ListingWindow window;
    if (!window.shown) {
        state.SkipWithError("the window did not show");
        return;
    }
    TForm1& form = *window.form;
    for (auto _ : state) {
        form.Dispatch(&TForm1::Tot1Click, &form, "Tot1Click");
        // What the listing left to do: its drawing, and a layout that follows it.
        QApplication::processEvents();
        QApplication::processEvents();
        state.PauseTiming();
        form.Dispatch(&TForm1::Button2Click, &form, "Button2Click");
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FullListingPainted500)->Unit(benchmark::kMillisecond);

// One tick of the status clock as the window paints it: a new time in its panel, then the
// painting that follows. Only the clock's panel has changed.
void BM_ClockTickPainted(benchmark::State& state) {
    ListingWindow window;
    if (!window.shown) {
        state.SkipWithError("the window did not show");
        return;
    }
    TForm1& form = *window.form;
    QApplication::processEvents();
    int tick = 0;
    for (auto _ : state) {
        form.StatusBar1->SetPanelText(1, (++tick % 2) != 0 ? "12:00:01" : "12:00:02");
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ClockTickPainted)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    SetUpApplication(application);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
