#include "host/calc/cells.h"

#include "host/calc/engine.h"
#include "host/calc/entry.h"
#include "host/calc/formula.h"
#include "host/calc/model_access.h"
#include "host/format/number_format.h"
#include "host/model.h"
#include "host/mutation.h"
#include "runtime/error.h"

namespace host {

namespace calc {

namespace {

const char* const kDefaultDate = "yyyy/m/d";
const char* const kDefaultDateTime = "yyyy/m/d h:mm";

void SetFormatIfGeneral(SheetData& sheet, Cell& cell, const std::string& format) {
    StyleTable& styles = sheet.book->styles;
    Style s = styles.Get(cell.style);
    if (s.numberFormat != "General") return;
    s.numberFormat = format;
    cell.style = styles.Intern(s);
}

}  // namespace

namespace {

std::optional<std::string> EntryFormatOf(const SheetData& sheet, const Expr& e, int depth) {
    if (depth > 16) return std::nullopt;
    switch (e.kind) {
        case Expr::Call:
            if (e.function == FunctionId::Date || e.function == FunctionId::Today)
                return std::string(kDefaultDate);
            if (e.function == FunctionId::Now) return std::string(kDefaultDateTime);
            return std::nullopt;
        case Expr::Binary:
            // A date plus or minus days is a date: the first operand that gives a format.
            if (e.op == Op::Add || e.op == Op::Sub) {
                if (auto f = EntryFormatOf(sheet, *e.args[0], depth + 1)) return f;
                if (e.op == Op::Add) return EntryFormatOf(sheet, *e.args[1], depth + 1);
            }
            return std::nullopt;
        case Expr::Reference: {
            // A cell that shows a date lends its format (same sheet only).
            if (e.ref.sheet || e.ref.deleted || e.ref.rect.CellCount() != 1) return std::nullopt;
            const Cell* c = sheet.cells.Find(e.ref.rect.row1, e.ref.rect.column1);
            if (!c || c->style == 0) return std::nullopt;
            const std::string& code = sheet.book->styles.Get(c->style).numberFormat;
            if (format::IsDateFormat(code, EngineOf(sheet).Model().FormatCodes())) return code;
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

}  // namespace

void GiveEntryFormat(mutate::Change& change, const Rect& area, const FormulaData& formula) {
    SheetData& sheet = change.Sheet();
    if (!formula.expr || !sheet.book) return;
    auto code = EntryFormatOf(sheet, *formula.expr, 0);
    if (!code) return;
    for (int r = area.row1; r <= area.row2; ++r)
        for (int c = area.column1; c <= area.column2; ++c)
            if (Cell* cell = change.Find(r, c)) SetFormatIfGeneral(sheet, *cell, *code);
}

std::string MoveRelative(const std::string& text, int rows, int columns) {
    if (rows == 0 && columns == 0) return text;
    return RewriteReferences(text, [&](const RefText& ref) -> std::optional<RefText> {
        if (ref.deleted) return std::nullopt;
        RefText r = ref;
        if (!r.wholeColumns) {
            if (!r.absRow1) r.rect.row1 += rows;
            if (!r.absRow2) r.rect.row2 += rows;
        }
        if (!r.wholeRows) {
            if (!r.absCol1) r.rect.column1 += columns;
            if (!r.absCol2) r.rect.column2 += columns;
        }
        if (r.rect.row1 < 1 || r.rect.column1 < 1 || r.rect.row2 > kMaxRows || r.rect.column2 > kMaxColumns)
            r.deleted = true;
        return r;
    });
}

void WriteEntries(SheetData& sheet, const Rect& area, std::span<const runtime::Variant> source) {
    bool plain = true;
    for (const runtime::Variant& v : source)
        if (v.IsText() || v.IsDate()) {
            plain = false;
            break;
        }
    if (plain) {
        mutate::WriteBlock(sheet, area, source);
        return;
    }
    mutate::CheckWritable(sheet);
    // The entries as they are stored: the source itself unless an entry reads as something
    // else (a number, a date, a formula), when a copy is made at the first of those.
    std::vector<runtime::Variant> values;
    const auto set = [&](size_t i, runtime::Variant v) {
        if (values.empty()) values.assign(source.begin(), source.end());
        values[i] = std::move(v);
    };
    struct Pending {
        int row, column;
        std::string formula;
        std::string format;
        ExprPtr expr;
    };
    std::vector<Pending> extras;
    const runtime::Clock& clock = EngineOf(sheet).Model().Clock();  // month and day of this year
    const int width = area.Width();
    for (size_t i = 0; i < source.size(); ++i) {
        const runtime::Variant& v = source[i];
        const int row = area.row1 + int(i) / width, column = area.column1 + int(i) % width;
        if (v.IsDate()) {
            set(i, v.AsNumber());
            extras.push_back({row, column, "", kDefaultDate, nullptr});
            continue;
        }
        if (!v.IsText()) continue;
        if (v.AsText().empty()) {
            // Writing "" empties the cell, as the host does; only a formula holds the empty text.
            set(i, runtime::Variant());
            continue;
        }
        const std::string& text = v.AsText();
        if (format::IsTextFormat(mutate::EffectiveStyle(sheet, row, column).numberFormat)) continue;
        if (text.front() == '\'') {
            set(i, text.substr(1));
            continue;
        }
        if (text.front() == '=' && text.size() > 1) {
            // The host refuses a formula it cannot read and changes nothing; an unknown
            // function or name is no syntax error (it shows #NAME?).
            ExprPtr expr = Parse(text);
            if (!expr) runtime::Raise(runtime::err::Application, "Application-defined or object-defined error");
            extras.push_back({row, column, text, "", std::move(expr)});
            continue;
        }
        if (auto entry = ParseEntry(text, clock)) {
            if (!entry->format.empty()) extras.push_back({row, column, "", entry->format, nullptr});
            set(i, std::move(entry->value));
        }
    }
    // Only now that every entry has been read may a contained array block be let go.
    mutate::CheckArrayBlocks(sheet, area);
    mutate::Change change(sheet, ChangeKind::Cells, area);
    change.WriteBlock(area, values.empty() ? source : std::span<const runtime::Variant>(values));
    Engine& engine = EngineOf(sheet);
    for (const Pending& p : extras) {
        Cell& cell = change.Touch(p.row, p.column);
        if (!p.format.empty()) SetFormatIfGeneral(sheet, cell, p.format);
        if (!p.formula.empty()) {
            cell.value = {};
            auto formula = std::make_shared<FormulaData>();
            formula->text = p.formula;
            formula->expr = p.expr;
            cell.formula = std::move(formula);
            sheet.formulaCells.insert({p.row, p.column});
            GiveEntryFormat(change, Rect::Cell(p.row, p.column), *cell.formula);
        }
    }
    // A formula entered is computed, at once under manual calculation too.
    for (const Pending& p : extras)
        if (!p.formula.empty()) engine.Entered(sheet, p.row, p.column);
    change.Done();
}

void PlaceCopiedFormula(mutate::Change& change, int row, int column, const std::shared_ptr<FormulaData>& source,
                        int rows, int columns) {
    SheetData& sheet = change.Sheet();
    Cell& cell = change.Touch(row, column);
    if (source->arrayBlock) {
        cell.formula = source;
        return;
    }
    cell.formula = rows == 0 && columns == 0 ? source : MakeFormula(MoveRelative(source->text, rows, columns));
    cell.value = {};
    sheet.formulaCells.insert({row, column});
    EngineOf(sheet).Entered(sheet, row, column);
}

runtime::Variant ValueAsRead(const SheetData& sheet, const Cell& cell) {
    if (!cell.value.IsNumber() || cell.style == 0) return cell.value;
    const std::string& code = sheet.book->styles.Get(cell.style).numberFormat;
    if (!format::IsDateFormat(code, EngineOf(sheet).Model().FormatCodes())) return cell.value;
    return runtime::Date{cell.value.AsNumber()};
}

}  // namespace calc
}  // namespace host
