// Hidden rows and columns, and Range.SpecialCells.

#include <map>

#include "host/model.h"
#include "host/mutation.h"
#include "host/range.h"
#include "host/calc/engine.h"
#include "runtime/error.h"

namespace host {

using runtime::Raise;
namespace err = runtime::err;

namespace {

const char* const kNoCells = "No cells were found.";

// Runs of lines first..last that are not hidden.
std::vector<std::pair<int, int>> VisibleRuns(const LineMap<bool>& hidden, int first, int last) {
    std::vector<std::pair<int, int>> out;
    int from = first;
    hidden.ForEachIn(first, last, [&](int line, bool) {
        if (line > from) out.emplace_back(from, line - 1);
        from = line + 1;
    });
    if (from <= last) out.emplace_back(from, last);
    return out;
}

template <class V>
bool KindMatches(const V& v, int kinds) {
    using T = runtime::Variant::Type;
    switch (v.type()) {
        case T::Number: case T::Date: return kinds & xlNumbers;
        case T::Text: return kinds & xlTextValues;
        case T::Boolean: return kinds & xlLogical;
        case T::Error: return kinds & xlErrors;
        default: return false;
    }
}

// The cells of `area` that hold a constant (or a formula, with `formulas`) whose value is of
// the kinds, as blocks: runs along each row, stacked where consecutive rows have the same run.
void ConstantBlocks(const SheetData& sheet, const Rect& area, int kinds, bool formulas,
                    std::vector<Rect>& out) {
    std::map<std::pair<int, int>, size_t> open;  // run's columns -> its block in `out`
    std::map<std::pair<int, int>, size_t> next;
    int runRow = 0, runStart = 0, runEnd = -1;
    auto closeRun = [&] {
        if (runEnd < runStart) return;
        auto key = std::pair{runStart, runEnd};
        auto it = open.find(key);
        if (it != open.end() && out[it->second].row2 == runRow - 1) {
            out[it->second].row2 = runRow;
            next[key] = it->second;
        } else {
            out.push_back({runRow, runStart, runRow, runEnd});
            next[key] = out.size() - 1;
        }
        runEnd = -1;
    };
    int currentRow = 0;
    sheet.cells.ForEach(area, [&](int r, int c, const Cell& cell) {
        if (r != currentRow) {
            closeRun();
            open.swap(next);
            next.clear();
            if (r != currentRow + 1) open.clear();
            currentRow = r;
        }
        if (bool(cell.formula) != formulas || !KindMatches(cell.value, kinds)) return;
        if (runEnd >= runStart && r == runRow && c == runEnd + 1) {
            runEnd = c;
            return;
        }
        closeRun();
        runRow = r, runStart = c, runEnd = c;
    });
    closeRun();
}

}  // namespace

bool Range::Hidden() const {
    const SheetData& sheet = *Sheet();
    const Rect a = FirstArea();
    if (AsRows(a)) {
        for (int r = a.row1; r <= a.row2; ++r)
            if (!sheet.hiddenRows.Find(r)) return false;
        return true;
    }
    if (a.IsWholeColumns()) {
        for (int c = a.column1; c <= a.column2; ++c)
            if (!sheet.hiddenColumns.Find(c)) return false;
        return true;
    }
    Raise(err::Application, "Unable to get the Hidden property of the Range class");
}

void Range::SetHidden(bool hidden) const {
    SheetData& sheet = *Sheet();
    mutate::CheckWritable(sheet);
    mutate::Change change(sheet, ChangeKind::Layout, FirstArea());
    for (const Rect& a : AreaRects()) {
        const bool rows = AsRows(a);
        if (!rows && !a.IsWholeColumns())
            Raise(err::Application, "Unable to set the Hidden property of the Range class");
        LineMap<bool>& lines = rows ? sheet.hiddenRows : sheet.hiddenColumns;
        const int first = rows ? a.row1 : a.column1, last = rows ? a.row2 : a.column2;
        if (!hidden) {
            lines.EraseIn(first, last);
        } else {
            for (int l = first; l <= last; ++l) lines.Set(l, true);
        }
        change.Wrote();
    }
    // Hiding is no cell change: nothing is recalculated for it.
    change.Done(false);
}

Range Range::SpecialCells(int type, std::optional<int> value) const {
    const auto& sheet = Sheet();
    calc::Settle(*sheet);  // the kinds of value asked for are the formulas' results
    std::vector<Rect> areas = AreaRects();
    if (areas.size() == 1 && areas[0].CellCount() == 1) {
        auto used = sheet->cells.Bounds();
        areas = {used.value_or(Rect::Cell(1, 1))};
    }
    std::vector<Rect> found;
    if (type == xlCellTypeVisible) {
        for (const Rect& a : areas)
            for (auto [r1, r2] : VisibleRuns(sheet->hiddenRows, a.row1, a.row2))
                for (auto [c1, c2] : VisibleRuns(sheet->hiddenColumns, a.column1, a.column2))
                    found.push_back({r1, c1, r2, c2});
    } else if (type == xlCellTypeConstants || type == xlCellTypeFormulas) {
        const int kinds = value.value_or(xlNumbers | xlTextValues | xlLogical | xlErrors);
        if (kinds < 1 || kinds > 31) Raise(err::Application);
        const bool formulas = type == xlCellTypeFormulas;
        for (const Rect& a : areas) ConstantBlocks(*sheet, a, kinds, formulas, found);
    } else {
        Raise(err::Application, "SpecialCells method of Range class failed");
    }
    if (found.empty()) Raise(err::Application, kNoCells);
    return Range(sheet, found);
}

}  // namespace host
