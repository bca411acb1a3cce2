// Opening and saving a workbook file of one sheet of 65,536 rows by 10 columns (numbers,
// texts and a formula column). Saving in place after one edit is set beside saving unchanged
// (every part copied) and writing a workbook never opened whole.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/application.h"
#include "io/xlsx.h"

namespace {

// The host's grid ends at row 65536: the largest sheet of ten columns it holds.
constexpr int kRows = 65536, kColumns = 10;

void Fill(host::Worksheet s) {
    runtime::Array block(kRows, 9);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= 9; ++c)
            block(r, c) = c % 3 == 0 ? runtime::Variant("名称" + std::to_string(r % 1000))
                                     : runtime::Variant(r * 0.5 + c);
    s.Range("A1:I" + std::to_string(kRows)).SetValue(runtime::Variant(std::move(block)));
    s.Range("J1:J" + std::to_string(kRows)).SetFormula("=A1+B1");
}

std::string SamplePath() {
    static std::string path = [] {
        // bench/xlsx_compare.sh names the file, to time other programs on the same one.
        const char* named = std::getenv("ZESTRA_BENCH_XLSX");
        std::string p = named ? named : "/tmp/zestra-bench-" + std::to_string(::getpid()) + ".xlsx";
        host::Application app;
        host::Workbook book = app.Workbooks().Add();
        Fill(book.Sheets().Item(1));
        io::Save(book, p);
        return p;
    }();
    return path;
}

void BM_Open(benchmark::State& state) {
    const std::string path = SamplePath();
    for (auto _ : state) {
        host::Application app;
        benchmark::DoNotOptimize(io::Open(app, path));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_SaveAfterOneEdit(benchmark::State& state) {
    const std::string path = SamplePath();
    host::Application app;
    host::Workbook book = io::Open(app, path);
    book.Sheets().Item(1).Range("A1").SetValue(1.0);
    const std::string out = path + ".out.xlsx";
    for (auto _ : state) io::Save(book, out);
    std::remove(out.c_str());
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_SaveAfterOneEdit)->Unit(benchmark::kMillisecond);

void BM_SaveUnchanged(benchmark::State& state) {
    const std::string path = SamplePath();
    host::Application app;
    host::Workbook book = io::Open(app, path);
    const std::string out = path + ".copy.xlsx";
    for (auto _ : state) io::Save(book, out);
    std::remove(out.c_str());
}
BENCHMARK(BM_SaveUnchanged)->Unit(benchmark::kMillisecond);

// A workbook never opened is written whole: every part generated.
void BM_SaveNew(benchmark::State& state) {
    const std::string path = SamplePath();
    host::Application app;
    host::Workbook book = app.Workbooks().Add();
    Fill(book.Sheets().Item(1));
    const std::string out = path + ".new.xlsx";
    for (auto _ : state) io::Save(book, out);
    std::remove(out.c_str());
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_SaveNew)->Unit(benchmark::kMillisecond);

}  // namespace
