// COUNTIF the way the duplicate tools call it: for cell i, count cells 1..i equal to cell i.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "host/application.h"

namespace {

void Fill(host::Application& app, int n, bool texts) {
    runtime::Array block(n, 1);
    for (int i = 1; i <= n; ++i) {
        if (texts) block(i, 1) = "item" + std::to_string(i % 997);
        else block(i, 1) = double(i % 997);
    }
    app.Range("A1").Resize(n).SetValue(runtime::Variant(std::move(block)));
}

// The floor: the same comparisons as a plain loop over the same values in a vector of doubles.
double PlainLoopSeconds(const std::vector<double>& values) {
    const auto t0 = std::chrono::steady_clock::now();
    double total = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        long long n = 0;
        for (size_t j = 0; j <= i; ++j) n += values[j] == values[i];
        total += double(n);
    }
    benchmark::DoNotOptimize(total);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The whole growing-range loop up to n: n(n+1)/2 cells compared. For numbers each iteration
// also runs the plain loop, just before, so that both meet the same load of the machine; the
// counter vs_plain_loop is the one's total time over the other's.
void GrowingRange(benchmark::State& state, bool texts) {
    host::Application app;
    app.Workbooks().Add();
    const int n = int(state.range(0));
    Fill(app, n, texts);
    auto wf = app.WorksheetFunction();
    auto column = app.Range("A1").Resize(n);
    std::vector<runtime::Variant> criteria;
    std::vector<double> numbers;
    for (int i = 1; i <= n; ++i) {
        criteria.push_back(app.Cells(i, 1).Value());
        if (!texts) numbers.push_back(criteria.back().AsNumber());
    }
    double seconds = 0, floor = 0;
    for (auto _ : state) {
        if (!texts) {
            state.PauseTiming();
            floor += PlainLoopSeconds(numbers);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        double total = 0;
        for (int i = 1; i <= n; ++i) total += wf.CountIf(app.Range("A1").Resize(i), criteria[size_t(i - 1)]);
        benchmark::DoNotOptimize(total);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double compared = double(n) * (n + 1) / 2;
    state.counters["cells_compared"] = benchmark::Counter(compared, benchmark::Counter::kIsIterationInvariantRate);
    if (!texts) {
        state.counters["plain_loop_ms"] = floor / double(state.iterations()) * 1e3;
        state.counters["vs_plain_loop"] = seconds / floor;
    }
}

void BM_CountIfGrowingNumbers(benchmark::State& s) { GrowingRange(s, false); }
void BM_CountIfGrowingTexts(benchmark::State& s) { GrowingRange(s, true); }

BENCHMARK(BM_CountIfGrowingNumbers)->Arg(1000)->Arg(8000)->Arg(32766)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountIfGrowingTexts)->Arg(1000)->Arg(8000)->Arg(32766)->Unit(benchmark::kMillisecond);

}  // namespace
