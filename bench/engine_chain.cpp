// The engine on a workbook of its own (no Application): a chain of formulas, each reading
// the one before, recalculated whole, and entered from either end.

#include <benchmark/benchmark.h>

#include <string>

#include "host/calc/memory_model.h"

namespace {

using host::calc::MemoryModel;

constexpr int kRows = 50000;  // the chain runs down column A, then B

int RowOf(int i) { return (i - 1) % kRows + 1; }
int ColumnOf(int i) { return (i - 1) / kRows + 1; }
std::string Address(int i) {
    return std::string(1, char('A' + ColumnOf(i) - 1)) + std::to_string(RowOf(i));
}

// Link i reads link i - 1; link 1 is the constant 1.
void Enter(MemoryModel& m, int i) {
    if (i == 1)
        m.SetValue(m.sheet(), 1, 1, 1.0);
    else
        m.SetFormula(m.sheet(), RowOf(i), ColumnOf(i), "=" + Address(i - 1) + "+1");
}

// Every formula of a chain of n, from its first link up.
void BM_RecalculateChain(benchmark::State& state) {
    const int n = int(state.range(0));
    MemoryModel m;
    for (int i = 1; i <= n; ++i) Enter(m, i);
    for (auto _ : state) {
        m.engine().Recalculate(m.book());
        benchmark::DoNotOptimize(m.ValueAt(m.sheet(), RowOf(n), ColumnOf(n)));
    }
    state.counters["formulas"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}

// Entering the chain link by link, each link after the one it reads.
void BM_EnterChainForward(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        MemoryModel m;
        for (int i = 1; i <= n; ++i) Enter(m, i);
        benchmark::DoNotOptimize(m.ValueAt(m.sheet(), RowOf(n), ColumnOf(n)));
    }
}

// Entering the chain from its far end: each link before the one it reads.
void BM_EnterChainFromTheEnd(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        MemoryModel m;
        for (int i = n; i >= 1; --i) Enter(m, i);
        benchmark::DoNotOptimize(m.ValueAt(m.sheet(), RowOf(n), ColumnOf(n)));
    }
}

BENCHMARK(BM_RecalculateChain)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterChainForward)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterChainFromTheEnd)->Arg(2000)->Arg(8000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
