// The conditional cell locator selecting by ">50" over a used range of a million numbers
// (4,000 rows x 250 columns: the grid has 256 columns), half of which match, beside a bare
// loop over the same values in memory.
//
//   BareLoop          the values in a vector; the positions of those above 50 into a vector
//   BareLoopAndUnion  the same loop, each match joined to a host range by Application.Union:
//                     what the match set alone costs
//   LocatorSelect     the dialog's button: walk the used range through the host, gather by
//                     union, select
//
// Each reports ns per cell of the area (items are cells).

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <vector>

#include "editing/dingwei.h"
#include "host/application.h"
#include "tool/context.h"
#include "ui/forms.h"
#include "ui/scripted_ui.h"

namespace {

constexpr int kRows = 4000;
constexpr int kColumns = 250;
constexpr int64_t kCells = int64_t(kRows) * kColumns;

// 1 to 100, evenly spread and in no order a row could coalesce, so about half are above 50.
std::vector<double> Values() {
    std::vector<double> v(static_cast<size_t>(kCells));
    uint32_t x = 12345;
    for (auto& d : v) {
        x = x * 1103515245u + 12345u;
        d = double((x >> 16) % 100 + 1);
    }
    return v;
}

std::unique_ptr<host::Application> FilledHost(const std::vector<double>& values) {
    auto app = std::make_unique<host::Application>();
    app->Workbooks().Add();
    runtime::Array block(kRows, kColumns);
    for (size_t i = 0; i < values.size(); ++i) block.Cells()[i] = values[i];
    app->ActiveSheet().Cells(1, 1).Resize(kRows, kColumns).SetValue(runtime::Variant(block));
    return app;
}

void BareLoop(benchmark::State& state) {
    const auto values = Values();
    std::vector<int32_t> found;
    for (auto _ : state) {
        found.clear();
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] > 50) found.push_back(int32_t(i));
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["matches"] = double(found.size());
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BareLoop)->Unit(benchmark::kMillisecond);

void BareLoopAndUnion(benchmark::State& state) {
    const auto values = Values();
    auto app = FilledHost(values);
    const host::Range everyCell = app->ActiveSheet().Cells();
    for (auto _ : state) {
        std::optional<host::Range> found;
        for (size_t i = 0; i < values.size(); ++i) {
            if (!(values[i] > 50)) continue;
            host::Range cell = everyCell.Cells(int(i / kColumns) + 1, int(i % kColumns) + 1);
            found = found ? app->Union(*found, cell) : std::move(cell);
        }
        benchmark::DoNotOptimize(found->AreaCount());
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BareLoopAndUnion)->Unit(benchmark::kMillisecond);

void LocatorSelect(benchmark::State& state) {
    const auto values = Values();
    auto app = FilledHost(values);
    std::ostringstream transcript;
    ui::ScriptedUi ui(transcript);
    ui::FormInstances forms(&ui);
    tool::ToolContext ctx(*app, ui, forms);
    for (auto _ : state) {
        state.PauseTiming();
        auto form = forms.Get<editing::Dingwei>(ctx);
        form->ComboBox1.SetText(">");
        form->TextBox1.SetText("50");
        transcript.str("");
        state.ResumeTiming();
        form->CommandButton1.Press();
        benchmark::DoNotOptimize(app->Selection().AreaCount());
    }
    // A search that selected something unloads the form.
    if (forms.Existing<editing::Dingwei>()) state.SkipWithError("the locator selected nothing");
    state.counters["areas"] = double(app->Selection().AreaCount());
    state.counters["matches"] = double(app->Selection().CountLarge());
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(LocatorSelect)->Unit(benchmark::kMillisecond);

}  // namespace
