// The desktop grid paints what the screen shows: the view asks the host only for the cells it
// draws. Three sheets, the same screen scrolled into the middle of the filled part: an empty
// sheet, a sheet holding values only around where the screen looks (200 x 60 cells), and a sheet of
// 1,000,000 values. The last two draw the same texts; what they differ by is what the size
// of the sheet costs.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QTableView>

#include "desktop_host.h"
#include "host/range.h"
#include "host/worksheet.h"
#include "main_window.h"
#include "runtime/variant.h"

namespace {

// Numbers into rows r1.. and columns c1.. of the sheet, written as one block.
void Fill(host::Application& app, int r1, int c1, int rows, int columns) {
    runtime::Array block(rows, columns);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) block(r, c) = double((r1 + r) * 1000 + c1 + c) / 7.0;
    app.ActiveSheet().Cells(r1, c1).Resize(rows, columns).SetValue(runtime::Variant(std::move(block)));
}

void PaintScreen(benchmark::State& state) {
    desktop::DesktopHost host;
    if (state.range(0) == 1) Fill(host.App(), 1900, 90, 200, 60);   // around the screen
    if (state.range(0) == 2) Fill(host.App(), 1, 1, 4000, 250);     // a million cells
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
BENCHMARK(PaintScreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
