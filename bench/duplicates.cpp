// The two duplicate tools on a column of 32,766 codes of which 30% repeat an earlier one, next
// to a plain hash pass over the same values: one unordered_set insertion per value, without
// case folding, number reading or any host call. The tools aim to stay within twice its time.

#include <benchmark/benchmark.h>

#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/application.h"
#include "host/cell_format.h"
#include "host/format_constants.h"
#include "tool/context.h"
#include "transforms/duplicate_commands.h"
#include "transforms/repeat_values.h"
#include "ui/forms.h"
#include "ui/scripted_ui.h"

namespace {

constexpr int kRows = 32766;

// Row i holds a code of its own, except every row whose number ends in 0, 3 or 7 (30%), which
// repeats a code from further up. Codes mix digit texts, letter codes in either case and numbers.
runtime::Variant Code(int i) {
    if (i % 10 == 0 || i % 10 == 3 || i % 10 == 7) i = (i * 7919) % (i > 1 ? i - 1 : 1) + 1;
    switch (i % 3) {
        case 0:
            return runtime::Variant("'" + std::to_string(1000000 + i));
        case 1:
            return runtime::Variant((i % 2 ? "ZX-" : "zx-") + std::to_string(i));
        default:
            return runtime::Variant(double(i));
    }
}

struct Host {
    Host() : ui(transcript), forms(&ui), ctx(app, ui, forms) {
        app.Workbooks().Add();
        runtime::Array block(kRows, 1);
        for (int i = 1; i <= kRows; ++i) block(i, 1) = Code(i);
        column = app.Range("A1").Resize(kRows, 1);
        typed = runtime::Variant(std::move(block));
        column->SetValue(typed);
        original = column->Value();
    }
    void Restore() {
        column->SetValue(typed);
        column->Borders(host::xlDiagonalDown).SetLineStyle(host::xlLineStyleNone);
        column->Select();
        transcript.str("");
    }

    host::Application app;
    std::ostringstream transcript;
    ui::ScriptedUi ui;
    ui::FormInstances forms;
    tool::ToolContext ctx;
    std::optional<host::Range> column;
    runtime::Variant typed;     // as written: texts behind an apostrophe
    runtime::Variant original;  // as the tools read it
};

void RunTool(benchmark::State& state, void (*tool)(tool::ToolContext&)) {
    Host host;
    for (auto _ : state) {
        state.PauseTiming();
        host.Restore();
        state.ResumeTiming();
        tool(host.ctx);
    }
    state.counters["rows"] = kRows;
}

void BM_ClearColumnDuplicates(benchmark::State& s) {
    RunTool(s, transforms::ClearColumnDuplicates);
}
void BM_MarkDuplicates(benchmark::State& s) { RunTool(s, transforms::MarkDuplicates); }

// A second run finds every mark of the first already in place.
void BM_MarkDuplicatesAgain(benchmark::State& state) {
    Host host;
    host.Restore();
    transforms::MarkDuplicates(host.ctx);
    for (auto _ : state) {
        state.PauseTiming();
        host.column->Select();
        state.ResumeTiming();
        transforms::MarkDuplicates(host.ctx);
    }
}

// The baseline: the column's values as the tools read them, each inserted once into a hash set
// of its kind.
void BM_PlainHashPass(benchmark::State& state) {
    Host host;
    const std::vector<runtime::Variant>& values = host.original.AsArray().Cells();
    for (auto _ : state) {
        std::unordered_set<std::string> texts;
        std::unordered_set<double> numbers;
        texts.reserve(values.size());
        numbers.reserve(values.size());
        int repeats = 0;
        for (const runtime::Variant& v : values)
            repeats += v.IsText() ? !texts.insert(v.AsText()).second
                                  : !numbers.insert(v.AsNumber()).second;
        benchmark::DoNotOptimize(repeats);
    }
}

// The repeat rule alone over the same values: the share of the tools' time that is not the
// host's reading and writing.
void BM_RepeatRule(benchmark::State& state) {
    Host host;
    const std::vector<runtime::Variant>& values = host.original.AsArray().Cells();
    for (auto _ : state) benchmark::DoNotOptimize(transforms::RepeatPositions(values, host.app.Clock()).size());
}

BENCHMARK(BM_PlainHashPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatRule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearColumnDuplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkDuplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkDuplicatesAgain)->Unit(benchmark::kMillisecond);

}  // namespace
