// Row edits as the interval insertion tool and the pay-slip tool make them: one row inserted
// after every row of a 10,000 x 10 table, and 5,000 separate rows deleted in one call, with
// and without formulas.

#include <benchmark/benchmark.h>

#include <memory>

#include "host/application.h"

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 10;

// A host whose active sheet holds the 10,000 x 10 table.
std::unique_ptr<host::Application> FilledHost() {
    auto app = std::make_unique<host::Application>();
    app->Workbooks().Add();
    runtime::Array block(kRows, kColumns);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) block(r, c) = double(r * 100 + c);
    app->ActiveSheet().Cells(1, 1).Resize(kRows, kColumns).SetValue(runtime::Variant(block));
    return app;
}

// Bottom to top, so each insertion keeps the numbers of the rows above it.
void InsertAfterEveryRow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = FilledHost();
        auto sheet = app->ActiveSheet();
        state.ResumeTiming();
        for (int r = kRows; r >= 1; --r) sheet.Rows(r + 1).EntireRow().Insert();
        benchmark::DoNotOptimize(sheet.Cells(2 * kRows - 1, 1).Value());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(InsertAfterEveryRow)->Unit(benchmark::kMillisecond);

// Top to bottom, the way a tool that steps over the inserted rows walks.
void InsertAfterEveryRowDownward(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = FilledHost();
        auto sheet = app->ActiveSheet();
        state.ResumeTiming();
        for (int r = 2; r <= 2 * kRows; r += 2) sheet.Rows(r).EntireRow().Insert(host::xlShiftDown);
        benchmark::DoNotOptimize(sheet.Cells(2 * kRows - 1, 1).Value());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(InsertAfterEveryRowDownward)->Unit(benchmark::kMillisecond);

void DeleteEveryOtherRowInOneCall(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = FilledHost();
        auto sheet = app->ActiveSheet();
        host::Range rows = sheet.Rows(2);
        for (int r = 4; r <= kRows; r += 2) rows = app->Union(rows, sheet.Rows(r));
        state.ResumeTiming();
        rows.Delete(host::xlShiftUp);
        benchmark::DoNotOptimize(sheet.Cells(kRows / 2, 1).Value());
    }
    state.SetItemsProcessed(state.iterations() * kRows / 2);
}
BENCHMARK(DeleteEveryOtherRowInOneCall)->Unit(benchmark::kMillisecond);

// The same with a formula on every row that reads its row and a total below the table: each
// formula's references are moved once for all 5,000 runs.
void DeleteEveryOtherRowWithFormulasInOneCall(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = FilledHost();
        auto sheet = app->ActiveSheet();
        sheet.Cells(1, kColumns + 1).Resize(kRows, 1).SetFormula("=A1*2");
        sheet.Cells(kRows + 1, 1).SetFormula("=SUM(A1:A10000)");
        host::Range rows = sheet.Rows(2);
        for (int r = 4; r <= kRows; r += 2) rows = app->Union(rows, sheet.Rows(r));
        state.ResumeTiming();
        rows.Delete(host::xlShiftUp);
        benchmark::DoNotOptimize(sheet.Cells(kRows / 2, kColumns + 1).Value());
    }
    state.SetItemsProcessed(state.iterations() * kRows / 2);
}
BENCHMARK(DeleteEveryOtherRowWithFormulasInOneCall)->Unit(benchmark::kMillisecond);

}  // namespace
