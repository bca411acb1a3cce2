// The desktop grid paints what the screen shows: the view asks the host only for the cells it
// draws. Three sheets, the same screen scrolled into the middle of the filled part: an empty
// sheet, a sheet holding values only around where the screen looks (200 x 60 cells), and a sheet of
// 1,000,000 values. The last two draw the same texts; what they differ by is what the size
// of the sheet costs.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "desktop_host.h"
#include "host/range.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "io/xlsx.h"
#include "main_window.h"
#include "runtime/variant.h"

namespace {

// Numbers into rows r1.. and columns c1.. of the sheet, written as one block.
void Fill(host::Application& app, int r1, int c1, int rows, int columns) {
    runtime::Array block(rows, columns);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) block(r, c) = double((r1 + r) * 1000 + c1 + c) / 7.0;
    app.ActiveSheet()
        .Cells(r1, c1)
        .Resize(rows, columns)
        .SetValue(runtime::Variant(std::move(block)));
}

void PaintScreen(benchmark::State& state) {
    desktop::DesktopHost host;
    if (state.range(0) == 1) Fill(host.App(), 1900, 90, 200, 60);  // around the screen
    if (state.range(0) == 2) Fill(host.App(), 1, 1, 4000, 250);    // a million cells
    host.Window().RefreshAll();
    host.Window().resize(1280, 800);
    host.Window().show();
    QTableView* grid = host.Window().Grid();
    // Scrolled into the middle of the filled part, so every cell painted holds a value.
    grid->scrollTo(grid->model()->index(2000, 120));
    for (auto _ : state) {
        QPixmap screen = grid->viewport()->grab();
        benchmark::DoNotOptimize(screen);
    }
    const char* labels[] = {"empty sheet", "one screen of values", "1,000,000 values"};
    state.SetLabel(labels[state.range(0)]);
}
// The least of the repetitions as well: on a shared machine it moves least with the load.
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(PaintScreen)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least);

// A screen never painted before, each time: the grid paged through an empty sheet and through
// the filled part of a sheet of 1,000,000 values (4,000 x 250), a screen down or across per
// iteration, so that every cell is asked of the host and every text laid out anew.
void PaintNewScreen(benchmark::State& state) {
    desktop::DesktopHost host;
    if (state.range(0) == 1) Fill(host.App(), 1, 1, 4000, 250);
    host.Window().RefreshAll();
    host.Window().resize(1280, 800);
    host.Window().show();
    QTableView* grid = host.Window().Grid();
    const int down = 40, across = 20;  // more than a screen's rows and columns
    int screen = 0;
    for (auto _ : state) {
        const int row = (screen % (4000 / down)) * down,
                  column = (screen / (4000 / down)) % (250 / across) * across;
        ++screen;
        state.PauseTiming();
        grid->verticalScrollBar()->setValue(row);
        grid->horizontalScrollBar()->setValue(column);
        state.ResumeTiming();
        QPixmap shown = grid->viewport()->grab();
        benchmark::DoNotOptimize(shown);
    }
    state.SetLabel(state.range(0) ? "1,000,000 values" : "empty sheet");
}
BENCHMARK(PaintNewScreen)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least);

// The two of PaintNewScreen side by side: each iteration pages both grids to the same fresh
// screen and paints the empty one, then the full one, so that the ratio of their times is
// taken under the same load however the machine's speed drifts. The time reported is the full
// one's; "ratio" is the full sheet's total time over the empty sheet's.
void PaintNewScreenBeside(benchmark::State& state) {
    desktop::DesktopHost empty, full;
    Fill(full.App(), 1, 1, 4000, 250);
    QTableView* grids[2] = {empty.Window().Grid(), full.Window().Grid()};
    for (desktop::DesktopHost* host : {&empty, &full}) {
        host->Window().RefreshAll();
        host->Window().resize(1280, 800);
        host->Window().show();
    }
    const int down = 40, across = 20;
    int screen = 0;
    double took[2] = {0, 0};
    for (auto _ : state) {
        const int row = (screen % (4000 / down)) * down,
                  column = (screen / (4000 / down)) % (250 / across) * across;
        ++screen;
        double seconds[2];
        for (int g = 0; g < 2; ++g) {
            grids[g]->verticalScrollBar()->setValue(row);
            grids[g]->horizontalScrollBar()->setValue(column);
            const auto start = std::chrono::steady_clock::now();
            QPixmap shown = grids[g]->viewport()->grab();
            benchmark::DoNotOptimize(shown);
            seconds[g] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            took[g] += seconds[g];
        }
        state.SetIterationTime(seconds[1]);
    }
    state.counters["empty_ms"] = benchmark::Counter(took[0] * 1e3 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(took[1] / took[0]);
}
BENCHMARK(PaintNewScreenBeside)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least);

// From nothing to the first painted window over a workbook file of 65,536 rows (the grid's
// last row) by 10 columns: the host, the add-in, the window, the file opened and one screen
// drawn. ZESTRA_BENCH_XLSX names where the file is written and kept (desktop_startup.sh
// hands the same file to another program).
void OpenAndPaintFirstWindow(benchmark::State& state) {
    const char* given = std::getenv("ZESTRA_BENCH_XLSX");
    const std::string path = given ? given : "/tmp/zestra-bench-65536x10.xlsx";
    {
        host::Application app;
        app.Workbooks().Add();
        runtime::Array block(65536, 10);
        for (int r = 1; r <= 65536; ++r)
            for (int c = 1; c <= 10; ++c)
                block(r, c) = c == 1 ? runtime::Variant("item " + std::to_string(r))
                                     : runtime::Variant(r * 0.5 + c);
        app.Range("A1").Resize(65536, 10).SetValue(runtime::Variant(std::move(block)));
        io::Save(app.ActiveWorkbook(), path);
    }
    for (auto _ : state) {
        auto host = std::make_unique<desktop::DesktopHost>();
        host->Window().OpenFile(QString::fromStdString(path));
        host->Window().resize(1280, 800);
        host->Window().show();
        QPixmap screen = host->Window().grab();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();  // closing the window and the workbook is not part of opening them
        host.reset();
        state.ResumeTiming();
    }
    if (!given) std::remove(path.c_str());
}
BENCHMARK(OpenAndPaintFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
