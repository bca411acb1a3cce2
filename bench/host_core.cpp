// Block reads and writes, Union, UsedRange and Intersect: the costs must follow the content
// and the number of areas, never the grid.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "host/application.h"

namespace {

using host::Application;
using host::Range;
using runtime::Variant;

constexpr int kRows = 15625, kColumns = 64;  // 1,000,000 cells

runtime::Array MakeBlock() {
    runtime::Array block(kRows, kColumns);
    for (size_t i = 0; i < block.Cells().size(); ++i) block.Cells()[i] = double(i);
    return block;
}

// The floor a block write is held against: copying the same 1,000,000 values into a fresh
// vector of Variants (and letting it go), timed in the same program.
double VectorFillSeconds(const runtime::Array& block) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            std::vector<Variant> copy(block.Cells().begin(), block.Cells().end());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void BM_VariantVectorFill1M(benchmark::State& state) {
    const runtime::Array block = MakeBlock();
    for (auto _ : state) {
        std::vector<Variant> copy(block.Cells().begin(), block.Cells().end());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_VariantVectorFill1M)->Unit(benchmark::kMillisecond);

// A fresh workbook, 1,000,000 numbers written as one block, and the workbook let go; the
// counter vs_vector_fill is the time of one write over the best vector fill measured here.
void BM_BlockWrite1M(benchmark::State& state) {
    Variant block(MakeBlock());
    const double floor = VectorFillSeconds(block.AsArray());
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            Application app;
            app.Workbooks().Add();
            Range target = app.ActiveSheet().Cells(1, 1).Resize(kRows, kColumns);
            target.SetValue(block);
            benchmark::ClobberMemory();
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    state.counters["vector_fill_ms"] = floor * 1e3;
    state.counters["vs_vector_fill"] = total / double(state.iterations()) / floor;
}
BENCHMARK(BM_BlockWrite1M)->Unit(benchmark::kMillisecond);

// What the store holds for 1,000,000 numbers, 1,000,000 distinct item codes ("item0" ...,
// mostly ten bytes), 1,000,000 two-character names, 1,000,000 distinct twelve-byte codes
// ("SKU-00000000" ...) and 1,000,000 cells of 1,000 such codes repeated, from the heap in use
// before and after the write: bytes_per_cell, held against 24 (numbers) and 32 plus the
// characters (texts; chars_per_cell gives those, and for the repeated codes the characters
// once are 12 / 1,000 bytes a cell).
enum class Kind { Numbers, Items, Names, Codes, RepeatedCodes };

std::string Code(size_t i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "SKU-%08zu", i % 100000000);
    return buf;
}

void StoreBytes(benchmark::State& state, Kind kind) {
    Variant block(MakeBlock());
    double chars = 0;
    const bool texts = kind != Kind::Numbers;
    if (texts) {
        // Two-character names: 100 surnames by 100 given characters, six bytes each.
        const std::string surnames = "赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张孔曹严华金魏陶姜戚谢邹喻柏水窦章云苏潘葛奚范彭郎鲁韦昌马苗凤花方俞任袁柳酆鲍史唐费廉岑薛雷贺倪汤滕殷罗毕郝邬安常乐于时傅皮卞齐康伍余元卜顾孟平黄和穆萧尹";
        runtime::Array& a = block.MutableArray();
        for (size_t i = 0; i < a.Cells().size(); ++i) {
            if (kind == Kind::Items)
                a.Cells()[i] = "item" + std::to_string(i);
            else if (kind == Kind::Codes)
                a.Cells()[i] = Code(i);
            else if (kind == Kind::RepeatedCodes)
                a.Cells()[i] = Code(i * 7919 % 1000);
            else
                a.Cells()[i] = surnames.substr(i % 100 * 3, 3) + surnames.substr(i / 100 % 100 * 3, 3);
            chars += double(a.Cells()[i].AsText().size());
        }
    }
    double bytes = 0;
    for (auto _ : state) {
        Application app;
        app.Workbooks().Add();
        Range target = app.ActiveSheet().Cells(1, 1).Resize(kRows, kColumns);
        const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        target.SetValue(block);
        bytes = double(mallinfo2().uordblks + mallinfo2().hblkhd - before);
    }
    state.counters["bytes_per_cell"] = bytes / (kRows * kColumns);
    if (texts) state.counters["chars_per_cell"] = chars / (kRows * kColumns);
}
void BM_StoreBytesNumbers1M(benchmark::State& state) { StoreBytes(state, Kind::Numbers); }
void BM_StoreBytesItems1M(benchmark::State& state) { StoreBytes(state, Kind::Items); }
void BM_StoreBytesNames1M(benchmark::State& state) { StoreBytes(state, Kind::Names); }
void BM_StoreBytesCodes1M(benchmark::State& state) { StoreBytes(state, Kind::Codes); }
void BM_StoreBytesRepeatedCodes1M(benchmark::State& state) {
    StoreBytes(state, Kind::RepeatedCodes);
}
BENCHMARK(BM_StoreBytesNumbers1M)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StoreBytesItems1M)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StoreBytesNames1M)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StoreBytesCodes1M)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StoreBytesRepeatedCodes1M)->Unit(benchmark::kMillisecond)->Iterations(1);

// One column of 65,536 numbers (the grid's height), each row holding one cell: what a row
// itself costs shows here, held against the same 24 bytes.
void BM_StoreBytesOneColumn(benchmark::State& state) {
    constexpr int kHeight = 65536;
    runtime::Array column(kHeight, 1);
    for (int i = 0; i < kHeight; ++i) column.Cells()[size_t(i)] = double(i);
    const Variant block(std::move(column));
    double bytes = 0;
    for (auto _ : state) {
        Application app;
        app.Workbooks().Add();
        Range target = app.ActiveSheet().Cells(1, 1).Resize(kHeight, 1);
        const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        target.SetValue(block);
        bytes = double(mallinfo2().uordblks + mallinfo2().hblkhd - before);
    }
    state.counters["bytes_per_cell"] = bytes / kHeight;
}
BENCHMARK(BM_StoreBytesOneColumn)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BlockRead1M(benchmark::State& state) {
    Application app;
    app.Workbooks().Add();
    Range target = app.ActiveSheet().Cells(1, 1).Resize(kRows, kColumns);
    target.SetValue(Variant(MakeBlock()));
    for (auto _ : state) {
        Variant v = target.Value();
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_BlockRead1M)->Unit(benchmark::kMillisecond);

// One cell at a time, the way a tool gathers matching cells.
void BM_UnionCells(benchmark::State& state) {
    const bool scattered = state.range(0) != 0;
    const int n = 100000;
    Application app;
    app.Workbooks().Add();
    auto sheet = app.ActiveSheet();
    for (auto _ : state) {
        Range u = sheet.Cells(1, 1);
        for (int i = 1; i < n; ++i) {
            int row = scattered ? 1 + (i * 7919) % 65536 : 1 + i / 100;
            int column = scattered ? 1 + (i * 31) % 256 : 1 + i % 100;
            u = app.Union(u, sheet.Cells(row, column));
        }
        benchmark::DoNotOptimize(u.AreaCount());
        state.counters["areas"] = u.AreaCount();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnionCells)->Arg(0)->Arg(1)->ArgNames({"scattered"})->Unit(benchmark::kMillisecond);

void BM_UsedRangeAndIntersect1M(benchmark::State& state) {
    Application app;
    app.Workbooks().Add();
    auto sheet = app.ActiveSheet();
    sheet.Cells(1, 1).Resize(kRows, kColumns).SetValue(Variant(MakeBlock()));
    for (auto _ : state) {
        Range used = sheet.UsedRange();
        auto part = app.Intersect(used, sheet.Range("C:E,10:20"));
        benchmark::DoNotOptimize(part);
    }
}
BENCHMARK(BM_UsedRangeAndIntersect1M)->Unit(benchmark::kMicrosecond);

}  // namespace
