#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/context.h"
#include "host/application.h"
#include "host/cell_value.h"
#include "transforms/amount_cells.h"
#include "transforms/amount_commands.h"
#include "transforms/amount_expression.h"
#include "transforms/amount_grammar.h"

namespace transforms {

namespace {

// The evaluated sum carries the rounding of each binary product (3*0.1 is not exactly 0.3),
// so it is kept to the 15 significant digits a cell holds: 壹拾贰元叁角肆分 then gives the
// very number 12.34 that was typed, not a neighbour of it.
double ToCellPrecision(double x) {
    // A whole number below 10^15 is its own 15-digit text already.
    if (!std::isfinite(x) || x == 0 || (std::fabs(x) < 1e15 && x == std::trunc(x))) return x;
    char buffer[32];
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, x,
                                    std::chars_format::general, 15);
    double kept = x;
    std::from_chars(buffer, done.ptr, kept);
    return kept;
}

// Reads amount texts one after another, keeping its buffers from one text to the next.
class AmountReader {
public:
    // The number an amount text stands for, with its sign, or nothing when it gives none.
    std::optional<double> Read(host::Application& app, std::string_view text) {
        AmountCharacters(text, characters_);
        // Only a well-formed amount is rewritten: the rewriting alone would make a number of
        // 伍仟仟元整 or 壹壹元, and ends the run with error 6 on a text too long for its
        // counters.
        const std::optional<ReadAmount> read = ReadWellFormedAmount(characters_);
        if (!read) return std::nullopt;
        // 壹万贰仟亿: the rewriting leaves a ")" without its "(", and Evaluate gives an error.
        if (read->wanInsideYi && read->endsAtYi) return std::nullopt;
        double number;
        if (read->yuan < kExactYuan) {
            number = Computed(*read);
        } else if (read->jiao == 0 && read->fen == 0 && read->yuan < kExactWhole) {
            // Every product and every partial sum of the expression is a whole number below
            // 2^53, so Evaluate gives the amount exactly.
            number = ToCellPrecision(double(read->yuan));
        } else {
            number = Evaluated(app);
            if (std::isnan(number)) return std::nullopt;
        }
        return read->negative ? 0 - number : number;
    }

private:
    static constexpr uint64_t kExactYuan = 10000000000000;    // 10^13
    static constexpr uint64_t kExactWhole = 9007199254740992;  // 2^53

    // The number the host's Evaluate gives for the expression of a well-formed amount below
    // 10^13 yuan, kept to cell precision, worked out from what the amount says. Every
    // product of that expression but the 角 and 分 ones (j*0.1, f*0.01) is a whole number,
    // and so is every sum of them, which come first: Evaluate's result is yuan + j*0.1 +
    // f*0.01 rounded at each step, a few units in the last place from the decimal yuan.jf,
    // far inside half a unit of its 15th digit. Kept to 15 digits it is that decimal exactly,
    // whose double is the count of fen (below 10^15) over 100, rounded once.
    static double Computed(const ReadAmount& read) {
        const uint64_t fen = read.yuan * 100 + uint64_t(read.jiao * 10 + read.fen);
        return double(fen) / 100.0;
    }

    // What the host's Evaluate makes of the amount's expression, kept to cell precision; NaN
    // when it gives no number.
    double Evaluated(host::Application& app) {
        ExpressionFromCharacters(characters_, scratch_, amount_);
        if (amount_.sign == AmountExpression::Sign::None || !amount_.endsInUnit ||
            amount_.expression.empty() || !IsPlainExpression(amount_.expression))
            return std::nan("");
        const host::Evaluation result = app.Evaluate(amount_.expression);
        if (result.IsRange() || !result.value.IsNumber()) return std::nan("");
        return ToCellPrecision(result.value.AsNumber());
    }

    std::u32string characters_, scratch_;
    AmountExpression amount_;
};

// One cell at a time, each read just before it is rewritten.
void ConvertCellByCell(host::Application& app, const host::Range& selection,
                       AmountReader& reader) {
    for (host::Range cell : selection) {
        // Only texts are amounts in words: a number's displayed digits are no table
        // characters, and rewriting them would turn 123 into 12.
        if (!cell.Value().IsText()) continue;
        if (const std::optional<double> number = reader.Read(app, cell.Text()))
            cell.SetValue(*number);  // otherwise the person's text stays, and the run goes on
    }
}

// Constants only: the area's texts are all read first, as nothing written changes what another
// cell shows, and the numbers then written back in runs.
void ConvertByRuns(host::Application& app, const host::Range& area, AmountReader& reader) {
    struct Converted {
        int row, column;
        double number;
    };
    std::vector<Converted> converted;
    {
        std::vector<host::Range::StoredValue> cells;
        area.ReadStoredValues(cells);
        std::string scratch;
        for (const host::Range::StoredValue& cell : cells) {
            if (!cell.value->IsText()) continue;
            const std::optional<double> number = reader.Read(app, area.ShownText(cell, scratch));
            if (number) converted.push_back({cell.row, cell.column, *number});
        }
    }
    RunWriter writer(area);
    for (const Converted& c : converted) writer.Put(c.row, c.column, c.number);
    writer.Flush();
}

}  // namespace

void UppercaseToAmount(host::Application& app) {
    const host::Range selection = app.Selection();
    AmountReader reader;
    if (selection.CountLarge() == 1 || HoldsFormulas(selection)) {
        ConvertCellByCell(app, selection, reader);
    } else {
        for (const host::Range& area : selection.Areas()) {
            if (area.CountLarge() == 1) ConvertCellByCell(app, area, reader);
            else ConvertByRuns(app, area, reader);
        }
    }
    selection.EntireColumn().AutoFit();
}

void UppercaseToAmount(tool::ToolContext& ctx) { UppercaseToAmount(ctx.app); }

}  // namespace transforms
