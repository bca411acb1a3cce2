// The worksheet directory run from its menu entry over a workbook of n sheets, beside its
// baseline measured in the same run: ten times the directory of n / 10 sheets. A ratio near 1
// says the directory costs what it lists; a sheet list rebuilt on every look-up, or a
// recalculation that rescans the sheets on every write, makes it grow with n squared.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "connected_host.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Book : bench::ConnectedHost {
    explicit Book(int sheets) : directory(Entry("mulu")) {
        auto all = app.ActiveWorkbook().Sheets();
        for (int i = 1; i < sheets; ++i) {
            host::SheetAddOptions after;
            after.After = all.Item(all.Count());
            all.Add(after);
        }
        all.Item(1).Activate();
    }
    host::CommandBarControl directory;
};

// Seconds for one directory of a fresh workbook of n sheets.
double Once(int n) {
    Book book(n);
    const auto start = Clock::now();
    book.directory.Execute();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(int n, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(Once(n));
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[size_t(runs / 2)];
}

void BM_SheetDirectory(benchmark::State& state) {
    const int n = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Book book(n);
        state.ResumeTiming();
        const auto start = Clock::now();
        book.directory.Execute();
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double tenth = Median(n / 10, 9);
    state.counters["tenth_ms"] = tenth * 1e3;
    state.counters["ratio_to_ten_tenths"] = total / double(state.iterations()) / (10 * tenth);
}
BENCHMARK(BM_SheetDirectory)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
