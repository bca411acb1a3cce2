// Single-cell writes with automatic calculation: a write that nothing depends on must not
// cost the workbook's formulas, and a write with dependents costs its dependents only.

#include <benchmark/benchmark.h>

#include <string>

#include "host/application.h"
#include "host/calc/engine.h"

namespace {

using host::Application;

constexpr int kWrites = 100000;

// The calendar's array block at H1 (title date at H1, grid H3:N8) and a few hundred formulas
// in columns P..Q that read cells of their own, none of which the writes touch.
void Prepare(Application& app) {
    app.Workbooks().Add();
    app.Range("H1").SetValue("2026-02-01");
    app.Range("H3:N8").SetFormulaArray(
        "=IF(MONTH(DATE(YEAR(H1),MONTH(H1),1))<>MONTH(DATE(YEAR(H1),MONTH(H1),1)-(WEEKDAY(DATE(YEAR(H1),"
        "MONTH(H1),1))-1)+{0;1;2;3;4;5}*7+{1,2,3,4,5,6,7}-1),\"\",DATE(YEAR(H1),MONTH(H1),1)-(WEEKDAY("
        "DATE(YEAR(H1),MONTH(H1),1))-1)+{0;1;2;3;4;5}*7+{1,2,3,4,5,6,7}-1)");
    for (int i = 1; i <= 300; ++i) {
        app.Cells(i, 16).SetValue(double(i));
        app.Cells(i, 17).SetFormula("=P" + std::to_string(i) + "*2+SUM($P$1:P" + std::to_string(i) + ")");
    }
    benchmark::DoNotOptimize(app.Range("Q300").Value());  // reading computes what was entered
}

// 100,000 writes into column A, read by no formula.
void BM_WritesWithoutDependents(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Application app;
        Prepare(app);
        const uint64_t before = app.CalcEngine().Computed();
        state.ResumeTiming();
        for (int i = 0; i < kWrites; ++i) app.Cells(i % 20000 + 1, 1).SetValue(double(i));
        benchmark::ClobberMemory();
        state.counters["formulas_computed"] = double(app.CalcEngine().Computed() - before);
    }
    state.counters["writes"] = benchmark::Counter(kWrites, benchmark::Counter::kIsIterationInvariantRate);
}

// 100,000 writes into A1, read by a chain of ten formulas B20001 = A1 + 1, C20001 =
// B20001 + 1, ..., K20001,
// beside the same calendar and formulas.
void BM_WritesIntoChain(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Application app;
        Prepare(app);
        app.Range("B20001").SetFormula("=A1+1");
        for (int c = 3; c <= 11; ++c)
            app.Cells(20001, c).SetFormula("=" + app.Cells(20001, c - 1).Address(false, false) + "+1");
        benchmark::DoNotOptimize(app.Range("K20001").Value());
        const uint64_t before = app.CalcEngine().Computed();
        state.ResumeTiming();
        for (int i = 0; i < kWrites; ++i) app.Range("A1").SetValue(double(i));
        benchmark::DoNotOptimize(app.Range("K20001").Value());
        state.counters["formulas_computed"] = double(app.CalcEngine().Computed() - before);
    }
    state.counters["writes"] = benchmark::Counter(kWrites, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_WritesWithoutDependents)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritesIntoChain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
