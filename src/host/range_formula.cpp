// Range members of formulas, array formulas and Replace.

#include <cmath>

#include "host/calc/cells.h"
#include "host/calc/engine.h"
#include "host/calc/formula.h"
#include "host/calc/entry.h"
#include "host/format/display_text.h"
#include "host/host_clock.h"
#include "host/format/format_cache.h"
#include "host/format/number_format.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/range.h"
#include "runtime/error.h"
#include "runtime/numeric.h"
#include "runtime/text.h"

namespace host {

namespace {

constexpr long long kMaxFormulaArrayLength = 255;

std::string ConstantText(const runtime::Variant& v) {
    if (v.IsNumber()) return runtime::CStr(v.AsNumber());
    return GeneralText(v);
}

// Every occurrence of `what` in `s` without regard to ASCII letter case.
bool ReplaceNoCase(std::string& s, const std::string& what, const std::string& repl) {
    if (what.empty()) return false;
    auto upper = [](std::string x) {
        for (char& c : x)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        return x;
    };
    const std::string us = upper(s), uw = upper(what);
    std::string out;
    size_t at = 0;
    bool changed = false;
    for (size_t p = us.find(uw); p != std::string::npos; p = us.find(uw, at)) {
        out.append(s, at, p - at);
        out += repl;
        at = p + what.size();
        changed = true;
    }
    if (!changed) return false;
    out.append(s, at, std::string::npos);
    s = std::move(out);
    return true;
}

// A constant as the formula bar shows it, which is what Replace searches: a number as typed,
// a date (a number under a date format) in the short date form, TRUE, #N/A, a text as it
// is; a text that would not read back as a text when typed shows its apostrophe.
std::string BarText(const SheetData& sheet, int row, int column, const runtime::Variant& v) {
    if (v.IsNumber() || v.IsDate()) {
        const double x = v.AsNumber();
        const format::FormatCache& codes = format::FormatCodesOf(sheet);  // of a live sheet
        const bool date =
            v.IsDate() || format::IsDateFormat(mutate::EffectiveStyle(sheet, row, column).numberFormat, codes);
        if (!date || x < 0) return runtime::CStr(x);
        if (x == std::floor(x)) return format::FormatValue(x, "yyyy/m/d", codes);
        if (x < 1) return format::FormatValue(x, "h:mm:ss", codes);
        return format::FormatValue(x, "yyyy/m/d h:mm:ss", codes);
    }
    if (v.IsText()) {
        const std::string& text = v.AsText();
        if (!text.empty() && (text.front() == '=' || text.front() == '\'' || calc::ParseEntry(text, ClockOf(sheet))) &&
            !format::IsTextFormat(mutate::EffectiveStyle(sheet, row, column).numberFormat))
            return "'" + text;
        return text;
    }
    return GeneralText(v);
}

}  // namespace

runtime::Variant Range::Formula() const {
    const SheetData& sheet = *Sheet();
    const Rect a = FirstArea();
    auto text = [&](int row, int column) -> std::string {
        const Cell* c = sheet.cells.Find(row, column);
        if (!c) return "";
        if (c->formula) return c->formula->text;
        return ConstantText(c->value);
    };
    if (a.CellCount() == 1) return text(a.row1, a.column1);
    runtime::Array out(a.Height(), a.Width());
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.column1; c <= a.column2; ++c) out(r - a.row1 + 1, c - a.column1 + 1) = text(r, c);
    return runtime::Variant(std::move(out));
}

bool Range::HasFormula() const {
    const SheetData& sheet = *Sheet();
    const Cell* c = sheet.cells.Find(FirstArea().row1, FirstArea().column1);
    return c && c->formula;
}

void Range::SetFormula(const runtime::Variant& formula) {
    SheetData& sheet = *Sheet();
    if (formula.IsArray()) {
        // One element per cell, as the host takes a 2-D array: a single row or column
        // repeats, cells beyond the array's size get #N/A.
        const runtime::Array& src = formula.AsArray();
        const Rect a = FirstArea();
        std::vector<runtime::Variant> values(size_t(a.CellCount()));
        for (int r = 0; r < a.Height(); ++r)
            for (int c = 0; c < a.Width(); ++c) {
                const int rr = src.Rows() == 1 ? 1 : r + 1, cc = src.Columns() == 1 ? 1 : c + 1;
                values[size_t(r) * a.Width() + c] = rr <= src.Rows() && cc <= src.Columns()
                                                        ? src(rr, cc)
                                                        : runtime::Variant(runtime::ErrorValue::NA);
            }
        calc::WriteEntries(sheet, a, std::move(values));
        return;
    }
    for (Rect a : AreaRects()) {
        std::vector<runtime::Variant> values(size_t(a.CellCount()));
        const bool isFormula = formula.IsText() && formula.AsText().starts_with("=");
        for (int r = 0; r < a.Height(); ++r)
            for (int c = 0; c < a.Width(); ++c) {
                runtime::Variant& v = values[size_t(r) * a.Width() + c];
                if (isFormula) v = calc::MoveRelative(formula.AsText(), r, c);
                else v = formula;
            }
        calc::WriteEntries(sheet, a, std::move(values));
    }
}

std::optional<std::string> Range::FormulaArray() const {
    const SheetData& sheet = *Sheet();
    const Cell* c = sheet.cells.Find(FirstArea().row1, FirstArea().column1);
    if (!c || !c->formula || !c->formula->arrayBlock) return std::nullopt;
    return c->formula->text;
}

bool Range::HasArray() const { return FormulaArray().has_value(); }

Range Range::CurrentArray() const {
    const Rect a = FirstArea();
    for (const Rect& block : Sheet()->arrayBlocks)
        if (block.Contains(a.row1, a.column1)) return Range(sheet_, block);
    runtime::Raise(runtime::err::Application, "No cells were found.");
}

void Range::SetFormulaArray(const std::string& formula) {
    SheetData& sheet = *Sheet();
    const Rect a = FirstArea();
    mutate::CheckWritable(sheet);
    // The host refuses array formulas in merged cells; checked before CheckArrayBlocks, which
    // forgets the blocks it finds inside the area.
    for (const Rect& m : sheet.merges)
        if (m.Overlaps(a))
            runtime::Raise(runtime::err::Application, "Array formulas are not valid in merged cells.");
    mutate::CheckArrayBlocks(sheet, a);
    std::string text = formula;
    if (!text.starts_with("=")) text.insert(0, "=");
    // The host takes at most 255 characters through FormulaArray; Replace on an existing
    // array formula has no such limit (see Replace).
    if (runtime::Len(text) > kMaxFormulaArrayLength)
        runtime::Raise(runtime::err::Application, "Unable to set the FormulaArray property of the Range class");
    if (!calc::Parse(text)) runtime::Raise(runtime::err::Application, "Unable to set the FormulaArray property of the Range class");
    auto f = MakeFormula(text, a);
    mutate::Change change(sheet, ChangeKind::Cells, a);
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.column1; c <= a.column2; ++c) {
            Cell& cell = change.Touch(r, c);
            cell.value = {};
            cell.formula = f;
            sheet.formulaCells.insert({r, c});
        }
    sheet.arrayBlocks.push_back(a);
    calc::GiveEntryFormat(change, a, *f);
    calc::EngineOf(sheet).Entered(sheet, a.row1, a.column1);
    change.Done();
}

// No length limit here: entering a short array formula and growing it with Replace is the
// known way of giving a block an array formula longer than FormulaArray takes.
bool Range::Replace(const std::string& what, const std::string& replacement) {
    SheetData& sheet = *Sheet();
    mutate::CheckWritable(sheet);
    calc::Engine& engine = calc::EngineOf(sheet);
    for (Rect a : AreaRects()) {
        std::vector<std::pair<int, int>> recompute;
        // An array block's old formula is held until every cell of the block has the new one:
        // it may have no other owner left once the cells inside the range let it go.
        std::vector<std::pair<std::shared_ptr<FormulaData>, std::shared_ptr<FormulaData>>> arrays;
        struct Entry {
            int row, column;
            std::string text;
        };
        std::vector<Entry> entries;
        bool changed = false;
        mutate::Change change(sheet, ChangeKind::Cells, a);
        change.ForEach(a, [&](int r, int c, Cell& cell) {
            if (cell.formula) {
                const FormulaData* old = cell.formula.get();
                if (old->arrayBlock) {
                    for (const auto& [from, to] : arrays)
                        if (from.get() == old) {
                            cell.formula = to;
                            return;
                        }
                }
                std::string text = old->text;
                if (!ReplaceNoCase(text, what, replacement)) return;
                auto nf = MakeFormula(text, old->arrayBlock);
                if (old->arrayBlock) arrays.push_back({cell.formula.shared(), nf});
                cell.formula = nf;
                recompute.push_back({r, c});
                changed = true;
                change.Wrote();
            } else if (!cell.value.IsEmpty()) {
                std::string text = BarText(sheet, r, c, cell.value);
                // The apostrophe that keeps a text a text is not searched, but stays.
                const bool quoted = cell.value.IsText() && text.starts_with('\'');
                if (quoted) text.erase(0, 1);
                if (ReplaceNoCase(text, what, replacement))
                    entries.push_back({r, c, quoted && !text.empty() ? "'" + text : std::move(text)});
            }
        });
        // A changed constant is entered again as if typed: "12" becomes a number.
        for (auto& [r, c, text] : entries) {
            const runtime::Variant entry = text.empty() ? runtime::Variant() : runtime::Variant(std::move(text));
            calc::WriteEntries(sheet, Rect::Cell(r, c), std::span(&entry, 1));
        }
        // A block whose cells lie partly outside the range is rewritten whole as well.
        for (const auto& [old, nf] : arrays) {
            const Rect b = *old->arrayBlock;
            for (int r = b.row1; r <= b.row2; ++r)
                for (int c = b.column1; c <= b.column2; ++c)
                    if (Cell* cell = change.Find(r, c); cell && cell->formula.get() == old.get())
                        cell->formula = nf;
        }
        for (auto [r, c] : recompute) engine.Entered(sheet, r, c);
        if (changed)
            change.Done();
        else if (!entries.empty())
            change.Done(false);  // the entries raised their own events
        else
            change.Discard();
    }
    return true;
}

}  // namespace host
