// Inverse selection works from the areas alone: its cost follows the number of selected areas
// and the used range's width, never its cells, so a used range of the whole grid (16.7 million
// cells) costs what a small one costs.

#include "editing/invert_selection.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "host/geometry.h"

namespace {

// A selection of `areas` scattered blocks inside the used range.
std::vector<host::Rect> Scattered(const host::Rect& used, int areas) {
    std::vector<host::Rect> out;
    for (int i = 0; i < areas; ++i) {
        const int row = used.row1 + (i * 7919) % (used.Height() - 3);
        const int column = used.column1 + (i * 31) % (used.Width() - 3);
        out.push_back({row, column, row + 2, column + 2});
    }
    return out;
}

void BM_ComplementAreas(benchmark::State& state) {
    const host::Rect used = state.range(0) ? host::Rect::WholeSheet() : host::Rect{1, 1, 1000, 20};
    const auto selection = Scattered(used, int(state.range(1)));
    size_t pieces = 0;
    for (auto _ : state) {
        auto complement = editing::ComplementAreas(used, selection);
        pieces = complement.size();
        benchmark::DoNotOptimize(complement);
    }
    state.counters["pieces"] = double(pieces);
    state.SetLabel(state.range(0) ? "used range A1:IV65536" : "used range A1:T1000");
}
BENCHMARK(BM_ComplementAreas)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 300})
    ->Args({1, 300})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
