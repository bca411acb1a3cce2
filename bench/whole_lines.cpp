// Array formulas over whole rows and columns: they cost what the sheet holds, not the
// 65536 x 256 grid.

#include <benchmark/benchmark.h>

#include "host/application.h"

namespace {

using host::Application;

// =SUM((Data!A:IV=1)*(Data!A:IV=2)*(Data!A:IV=3)) entered as an array formula on another
// sheet, with the block A1:J(n) of Data holding numbers.
void BM_ArrayFormulaOverWholeColumns(benchmark::State& state) {
    Application app;
    app.Workbooks().Add();
    app.ActiveSheet().SetName("Data");
    const int rows = int(state.range(0));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 10; ++c) app.Cells(r, c).SetValue(double((r + c) % 4));
    app.Sheets().Add();
    for (auto _ : state) {
        app.Range("A1").SetFormulaArray("=SUM((Data!A:IV=1)*(Data!A:IV=2)*(Data!A:IV=3))");
        benchmark::DoNotOptimize(app.Range("A1").Value());
    }
    state.counters["used_cells"] = double(rows) * 10;
}

BENCHMARK(BM_ArrayFormulaOverWholeColumns)
    ->Arg(0)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
