#pragma once
// Figures measured against a yardstick in interleaved pairs: yardstick, measured, yardstick,
// measured, and so on, so that whatever else the machine does at a moment weighs on both sides
// of a pair alike. Every figure is the median over the pairs, the ratio included (the median of
// each pair's own ratio), so that a stray interruption of one batch does not count.

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

struct PairedFigures {
    double Yardstick = 0;  // the median of the yardstick's figures
    double Measured = 0;   // the median of the measured figures
    double Ratio = 0;      // the median of measured over yardstick, pair by pair
};

inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// `yardstick()` and `measured()` each answer the figure of one run of their own; they are run
// in turn, `pairs` times each.
template <typename Yardstick, typename Measured>
PairedFigures MedianOfPairs(int pairs, Yardstick&& yardstick, Measured&& measured) {
    std::vector<double> a, b, ratios;
    for (int i = 0; i < pairs; ++i) {
        const double first = yardstick();
        const double second = measured();
        a.push_back(first);
        b.push_back(second);
        ratios.push_back(first > 0 ? second / first : 0);
    }
    return {Median(a), Median(b), Median(ratios)};
}

// Nanoseconds per call of `work` over one batch of calls.
template <typename Work>
double NanosPerCallInBatch(Work&& work, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) {
        work();
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / calls;
}

// Nanoseconds per call of `work` over `calls` calls, each after an unmeasured `setup()`: for
// work that needs its files put back before every call.
template <typename Setup, typename Work>
double NanosPerCallAfterSetup(Setup&& setup, Work&& work, int calls) {
    std::chrono::duration<double, std::nano> spent{0};
    for (int i = 0; i < calls; ++i) {
        setup();
        const auto start = std::chrono::steady_clock::now();
        work();
        spent += std::chrono::steady_clock::now() - start;
    }
    return spent.count() / calls;
}

// The usual comparison of two kinds of calls: 25 pairs of batches of `calls` calls each, in
// nanoseconds per call.
template <typename Yardstick, typename Measured>
PairedFigures PairedBatches(Yardstick&& yardstick, Measured&& measured, int calls = 200,
                            int pairs = 25) {
    // One batch of each first, unmeasured, so that caches and the page cache are warm for both.
    NanosPerCallInBatch(yardstick, calls);
    NanosPerCallInBatch(measured, calls);
    return MedianOfPairs(
        pairs, [&] { return NanosPerCallInBatch(yardstick, calls); },
        [&] { return NanosPerCallInBatch(measured, calls); });
}

}  // namespace bench
