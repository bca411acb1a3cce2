#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tool/context.h"
#include "host/application.h"
#include "runtime/error.h"
#include "transforms/amount_commands.h"
#include "transforms/amount_expression.h"
#include "transforms/amount_grammar.h"

namespace transforms {

namespace {

// The evaluated sum carries the rounding of each binary product (3*0.1 is not exactly 0.3),
// so it is kept to the 15 significant digits a cell holds: 壹拾贰元叁角肆分 then gives the
// very number 12.34 that was typed, not a neighbour of it.
double ToCellPrecision(double x) {
    if (!std::isfinite(x) || x == 0) return x;
    char buffer[32];
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, x,
                                    std::chars_format::general, 15);
    double kept = x;
    std::from_chars(buffer, done.ptr, kept);
    return kept;
}

// The number an amount text stands for, or nothing when it gives none.
std::optional<double> AmountOf(host::Application& app, const std::string& text,
                               AmountExpression::Sign& sign) {
    // Only a well-formed amount is rewritten: the rewriting alone would make a number of
    // 伍仟仟元整 or 壹壹元, and ends the run with error 6 on a text too long for its counters.
    if (!IsWellFormedAmount(text)) return std::nullopt;
    const AmountExpression amount = ExpressionFromUppercase(text);
    sign = amount.sign;
    if (amount.sign == AmountExpression::Sign::None || !amount.endsInUnit ||
        amount.expression.empty() || !IsPlainExpression(amount.expression))
        return std::nullopt;
    const host::Evaluation result = app.Evaluate(amount.expression);
    if (result.IsRange() || !result.value.IsNumber()) return std::nullopt;
    return ToCellPrecision(result.value.AsNumber());
}

// The number a cell's text gives, if any. Only texts are amounts in words: a number's
// displayed digits are no table characters, and rewriting them would turn 123 into 12.
std::optional<double> NumberOfCell(host::Application& app, const runtime::Variant& value, const host::Range& cell) {
    if (!value.IsText()) return std::nullopt;
    AmountExpression::Sign sign;
    const std::optional<double> number = AmountOf(app, cell.Text(), sign);
    if (!number) return std::nullopt;  // the person's text stays, and the run goes on
    return sign == AmountExpression::Sign::Negative ? 0 - *number : *number;
}

// Whether a cell of `r` holds a formula: its value may follow the cells rewritten before it.
bool HoldsFormulas(const host::Range& r) {
    try {
        r.SpecialCells(host::xlCellTypeFormulas);
        return true;
    } catch (const runtime::Error&) {
        return false;
    }
}

void ConvertCellByCell(host::Application& app, const host::Range& selection) {
    for (host::Range cell : selection)
        if (const std::optional<double> number = NumberOfCell(app, cell.Value(), cell)) cell.SetValue(*number);
}

// Constants only: each area is read at once and its numbers written back in runs along each
// row, in the order the cells come; a cell left as it was ends a run.
void ConvertByRuns(host::Application& app, const host::Range& area) {
    const runtime::Variant block = area.Value();
    const runtime::Array& values = block.AsArray();
    std::vector<double> run;
    int runRow = 0, runColumn = 0;
    auto flush = [&] {
        if (run.empty()) return;
        host::Range target = area.Cells(runRow, runColumn);
        if (run.size() == 1) {
            target.SetValue(run.front());
        } else {
            runtime::Array written(1, int(run.size()));
            std::copy(run.begin(), run.end(), written.Cells().begin());
            target.Resize(1, int(run.size())).SetValue(runtime::Variant(std::move(written)));
        }
        run.clear();
    };
    for (int r = 1; r <= values.Rows(); ++r) {
        for (int c = 1; c <= values.Columns(); ++c) {
            const runtime::Variant& value = values(r, c);
            const std::optional<double> number =
                value.IsText() ? NumberOfCell(app, value, area.Cells(r, c)) : std::nullopt;
            if (!number) {
                flush();
                continue;
            }
            if (run.empty()) runRow = r, runColumn = c;
            run.push_back(*number);
        }
        flush();
    }
}

}  // namespace

void UppercaseToAmount(host::Application& app) {
    const host::Range selection = app.Selection();
    if (selection.CountLarge() == 1 || HoldsFormulas(selection)) {
        ConvertCellByCell(app, selection);
    } else {
        for (const host::Range& area : selection.Areas()) {
            if (area.CountLarge() == 1) ConvertCellByCell(app, area);
            else ConvertByRuns(app, area);
        }
    }
    selection.EntireColumn().AutoFit();
}

void UppercaseToAmount(tool::ToolContext& ctx) { UppercaseToAmount(ctx.app); }

}  // namespace transforms
