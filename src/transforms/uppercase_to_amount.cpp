#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "tool/context.h"
#include "host/application.h"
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

}  // namespace

void UppercaseToAmount(host::Application& app) {
    const host::Range selection = app.Selection();
    for (host::Range cell : selection) {
        // Only texts are amounts in words: a number's displayed digits are no table
        // characters, and rewriting them would turn 123 into 12.
        if (!cell.Value().IsText()) continue;
        AmountExpression::Sign sign;
        const std::optional<double> number = AmountOf(app, cell.Text(), sign);
        if (!number) continue;  // the person's text stays, and the run goes on
        cell.SetValue(sign == AmountExpression::Sign::Negative ? 0 - *number : *number);
    }
    selection.EntireColumn().AutoFit();
}

void UppercaseToAmount(tool::ToolContext& ctx) { UppercaseToAmount(ctx.app); }

}  // namespace transforms
