// The selection highlight repaints at every selection change: on a sheet holding 1,000,000
// values it must cost what it costs on an empty sheet, since it touches only the bands the
// window shows and its own conditions. The third case adds formulas: the three names it
// redefines are read by none of them, so they must not set off a recalculation.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "highlight/selection_highlight.h"
#include "host/application.h"
#include "runtime/error.h"
#include "tool/context.h"
#include "ui/forms.h"
#include "ui/scripted_ui.h"

namespace {

constexpr int kRows = 15625, kColumns = 64;  // 1,000,000 cells

class OwnSettingsFolder {
public:
    OwnSettingsFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("zestra-bench-highlight-" + std::to_string(::getpid()))) {
        ::setenv("ZESTRA_CONFIG_HOME", path_.c_str(), 1);
    }
    ~OwnSettingsFolder() {
        ::unsetenv("ZESTRA_CONFIG_HOME");
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path path_;
};

// Argument 0: an empty sheet; 1: 1,000,000 values; 2: the same values and 1,000 formulas.
// Alternates the selection between two cells of a full-size window (30 rows by 15 columns)
// with the crosshair switched on: each iteration clears the last highlight and paints anew.
void BM_HighlightRepaint(benchmark::State& state) {
    OwnSettingsFolder settings;
    host::Application app;
    app.Workbooks().Add();
    if (state.range(0)) {
        runtime::Array block(kRows, kColumns);
        for (size_t i = 0; i < block.Cells().size(); ++i) block.Cells()[i] = double(i);
        app.ActiveSheet().Cells(1, 1).Resize(kRows, kColumns).SetValue(runtime::Variant(block));
    }
    if (state.range(0) == 2)
        app.ActiveSheet().Range("BM1:BM1000").SetFormula(runtime::Variant("=A1*2"));
    std::ostringstream transcript;
    ui::ScriptedUi ui(transcript);
    ui::FormInstances forms(&ui);
    tool::ToolContext ctx(app, ui, forms);
    ctx.settings.Save(highlight::kAppName, highlight::kSection, highlight::kModeKey, "3");
    ctx.settings.Save(highlight::kAppName, highlight::kSection, highlight::kColorKey, "24");
    auto sink = app.SheetSelectionChange.Attach([&](host::Worksheet sh, host::Range target) {
        runtime::TryStep([&] { highlight::xlApp2_SheetSelectionChange(ctx, sh, target); });
    });
    host::Range cells[2] = {app.Range("E8"), app.Range("F9:G10")};
    int k = 0;
    for (auto _ : state) cells[k++ & 1].Select();
    const char* labels[] = {"empty sheet", "1,000,000 values", "1,000,000 values, 1,000 formulas"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_HighlightRepaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
