// The perpetual calendar run from its menu entry, many times down one column of one sheet,
// beside its baseline measured in the same run: as many calendars, each on a fresh sheet. The
// ratio says how much a calendar costs more for the calendars already above it (a width fit
// that recalculates, or tests every merged area, grows with them).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "connected_host.h"
#include "runtime/clock.h"
#include "runtime/dates.h"

namespace {

using Clock = std::chrono::steady_clock;

// A connected host and its calendar entry.
struct Host : bench::ConnectedHost {
    // A fixed day, so that every run writes the same month.
    Host() : calendar(Entry("日历")) { app.Clock().SetFixed(runtime::DateSerial(2026, 3, 14)); }
    // One calendar at `row` of column A of the active sheet.
    void Calendar(int row) {
        app.Cells(row, 1).Select();
        calendar.Execute();
    }
    host::CommandBarControl calendar;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The median of one calendar on a fresh sheet of its own.
double OneOnAFreshSheet(Host& host) {
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        host.app.Workbooks().Add();
        const auto start = Clock::now();
        host.Calendar(1);
        times.push_back(Seconds(Clock::now() - start));
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

// n calendars down column A, one under the other with a blank row between.
void BM_CalendarsDownOneColumn(benchmark::State& state) {
    const int n = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Host host;
        state.ResumeTiming();
        const auto start = Clock::now();
        for (int i = 0; i < n; ++i) host.Calendar(1 + 9 * i);
        total += Seconds(Clock::now() - start);
    }
    Host baseline;
    const double one = OneOnAFreshSheet(baseline);
    const double each = total / double(state.iterations());
    state.counters["one_fresh_ms"] = one * 1e3;
    state.counters["ratio_to_n_fresh"] = each / (double(n) * one);
}
BENCHMARK(BM_CalendarsDownOneColumn)->Arg(1)->Arg(10)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
