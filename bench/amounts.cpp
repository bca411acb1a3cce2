// The two amount tools over 100,000 cells, next to what the host itself spends writing as many
// cells one at a time: the tools' own share is the difference.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "host/application.h"
#include "transforms/amount_expression.h"
#include "transforms/amount_words.h"

namespace {

using host::Application;
using host::Range;
using runtime::Variant;

constexpr int kCells = 100000;

// Amounts from fen to 亿, half of them negative.
std::vector<double> Amounts() {
    std::mt19937_64 random(42);
    std::vector<double> amounts(kCells);
    for (int i = 0; i < kCells; ++i) {
        const double scale = std::vector<double>{1e2, 1e4, 1e6, 1e9}[size_t(i % 4)];
        const double x = double(random() % 1000000) / 1e6 * scale;
        amounts[size_t(i)] = (i % 2 ? -x : x);
    }
    return amounts;
}

std::vector<std::string> UppercaseTexts() {
    const char* texts[] = {"壹仟零伍元柒分", "负壹亿贰仟万元整", "壹拾贰元叁角肆分", "伍角",
                           "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元整",
                           "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"};
    std::vector<std::string> out(kCells);
    for (int i = 0; i < kCells; ++i) out[size_t(i)] = texts[i % std::size(texts)];
    return out;
}

// The rewriting of the first tool without the host: taking the amount apart, the host text,
// and the chain (the whole yuan's words given, as the host would give them).
void BM_AmountWordsChain(benchmark::State& state) {
    const std::vector<double> amounts = Amounts();
    for (auto _ : state) {
        for (double a : amounts) {
            const auto parts = transforms::SplitAmount(a);
            std::string written = transforms::UppercaseFromHostText(
                transforms::HostAmountText(*parts, "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌"));
            benchmark::DoNotOptimize(written);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_AmountWordsChain)->Unit(benchmark::kMillisecond);

// The rewriting of the second tool without the host: text to checked expression.
void BM_AmountExpressionChain(benchmark::State& state) {
    const std::vector<std::string> texts = UppercaseTexts();
    for (auto _ : state) {
        for (const std::string& t : texts) {
            transforms::AmountExpression e = transforms::ExpressionFromUppercase(t);
            benchmark::DoNotOptimize(transforms::IsPlainExpression(e.expression));
            benchmark::DoNotOptimize(e);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_AmountExpressionChain)->Unit(benchmark::kMillisecond);

// The host's own cost: 100,000 single-cell writes of a text, as the tools write them.
void BM_HostCellWrites(benchmark::State& state) {
    Application app;
    app.Workbooks().Add();
    const Range column = app.ActiveSheet().Cells(1, 1).Resize(kCells / 2, 2);  // 65536 rows at most
    const Variant text("壹仟零伍元柒分");
    for (auto _ : state) {
        for (Range cell : column) cell.SetValue(text);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_HostCellWrites)->Unit(benchmark::kMillisecond);

// The host's fit of the two columns both tools end with, over 100,000 written amounts.
void BM_HostAutoFit(benchmark::State& state) {
    Application app;
    app.Workbooks().Add();
    const Range column = app.ActiveSheet().Cells(1, 1).Resize(kCells / 2, 2);
    const Variant text("壹仟零伍元柒分");
    for (Range cell : column) cell.SetValue(text);
    for (auto _ : state) column.EntireColumn().AutoFit();
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_HostAutoFit)->Unit(benchmark::kMillisecond);

}  // namespace

#include <sstream>

#include "transforms/amount_commands.h"
#include "ui/scripted_ui.h"

namespace {

// Each tool over 100,000 cells (50,000 rows by 2 columns), the cells refilled between runs.
void BM_AmountToUppercaseTool(benchmark::State& state) {
    const std::vector<double> amounts = Amounts();
    Application app;
    app.Workbooks().Add();
    const Range block = app.ActiveSheet().Cells(1, 1).Resize(kCells / 2, 2);
    std::ostringstream out;
    ui::ScriptedUi ui(out);
    for (auto _ : state) {
        state.PauseTiming();
        size_t i = 0;
        for (Range cell : block) cell.SetValue(amounts[i++]);
        block.Select();
        state.ResumeTiming();
        transforms::AmountToUppercase(app, ui);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_AmountToUppercaseTool)->Unit(benchmark::kMillisecond);

void BM_UppercaseToAmountTool(benchmark::State& state) {
    const std::vector<std::string> texts = UppercaseTexts();
    Application app;
    app.Workbooks().Add();
    const Range block = app.ActiveSheet().Cells(1, 1).Resize(kCells / 2, 2);
    for (auto _ : state) {
        state.PauseTiming();
        size_t i = 0;
        for (Range cell : block) cell.SetValue(Variant(texts[i++]));
        block.Select();
        state.ResumeTiming();
        transforms::UppercaseToAmount(app);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_UppercaseToAmountTool)->Unit(benchmark::kMillisecond);

// Application.Evaluate with the real engine on the expressions the second tool hands it.
void BM_EvaluateAmountExpressions(benchmark::State& state) {
    std::vector<std::string> expressions;
    for (const std::string& text : UppercaseTexts())
        expressions.push_back(transforms::ExpressionFromUppercase(text).expression);
    Application app;
    app.Workbooks().Add();
    double sum = 0;
    for (auto _ : state) {
        for (const std::string& e : expressions) {
            const host::Evaluation r = app.Evaluate(e);
            if (r.value.IsNumber()) sum += r.value.AsNumber();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_EvaluateAmountExpressions)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Each tool over 1,000,000 cells (62,500 rows by 16 columns), the whole command as the menu
// runs it, the cells refilled (untimed) between runs. The counter us_per_cell is the figure
// held against 0.5 µs.
constexpr int kBigRows = 62500, kBigColumns = 16;

template <class Fill, class Run>
void WholeCommand(benchmark::State& state, Fill&& fill, Run&& run) {
    Application app;
    app.Workbooks().Add();
    Range block = app.ActiveSheet().Cells(1, 1).Resize(kBigRows, kBigColumns);
    const Variant values = fill();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        block.SetValue(values);
        block.Select();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        run(app);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double cells = double(kBigRows) * kBigColumns;
    state.SetItemsProcessed(state.iterations() * int64_t(cells));
    state.counters["us_per_cell"] = seconds / double(state.iterations()) / cells * 1e6;
}

void BM_AmountToUppercase1M(benchmark::State& state) {
    std::ostringstream out;
    ui::ScriptedUi ui(out);
    WholeCommand(
        state,
        [] {
            const std::vector<double> amounts = Amounts();
            runtime::Array a(kBigRows, kBigColumns);
            for (size_t i = 0; i < a.Cells().size(); ++i) a.Cells()[i] = amounts[i % amounts.size()];
            return Variant(std::move(a));
        },
        [&](Application& app) { transforms::AmountToUppercase(app, ui); });
}
BENCHMARK(BM_AmountToUppercase1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UppercaseToAmount1M(benchmark::State& state) {
    WholeCommand(
        state,
        [] {
            const std::vector<std::string> texts = UppercaseTexts();
            runtime::Array a(kBigRows, kBigColumns);
            for (size_t i = 0; i < a.Cells().size(); ++i) a.Cells()[i] = texts[i % texts.size()];
            return Variant(std::move(a));
        },
        [](Application& app) { transforms::UppercaseToAmount(app); });
}
BENCHMARK(BM_UppercaseToAmount1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
