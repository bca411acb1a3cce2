// Range.Insert and Range.Delete: cells, formats at every level, merged areas, links, names,
// conditional formats, hidden lines and column widths all move in one pass per edit; then
// CellsShifted tells the calculation engine (see shift.h for what it hears).

#include "host/row_column_edit.h"

#include <algorithm>

#include "host/application.h"
#include "host/calc/engine.h"
#include "host/format_conditions.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/range.h"
#include "runtime/error.h"

namespace host {

using runtime::Raise;
namespace err = runtime::err;

// ---------------------------------------------------------------- LineMapping

LineMapping LineMapping::Insertion(int at, int count, int lastLine) {
    LineMapping m;
    m.at_ = at;
    m.count_ = count;
    m.lastLine_ = lastLine;
    return m;
}

LineMapping LineMapping::Deletion(std::vector<std::pair<int, int>> runs) {
    LineMapping m;
    m.runs_ = std::move(runs);
    int deleted = 0;
    for (const auto& [first, last] : m.runs_) {
        m.deletedBefore_.push_back(deleted);
        deleted += last - first + 1;
    }
    m.count_ = deleted;
    return m;
}

const std::pair<int, int>* LineMapping::RunOf(int line) const {
    // The last run starting at or before the line.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), line,
                               [](int l, const std::pair<int, int>& r) { return l < r.first; });
    if (it == runs_.begin()) return nullptr;
    --it;
    return line <= it->second ? &*it : nullptr;
}

std::optional<int> LineMapping::Map(int line) const {
    if (IsInsertion()) {
        if (line < at_) return line;
        if (line + count_ > lastLine_) return std::nullopt;
        return line + count_;
    }
    auto it = std::upper_bound(runs_.begin(), runs_.end(), line,
                               [](int l, const std::pair<int, int>& r) { return l < r.first; });
    if (it == runs_.begin()) return line;
    --it;
    const size_t k = size_t(it - runs_.begin());
    if (line <= it->second) return std::nullopt;
    return line - deletedBefore_[k] - (it->second - it->first + 1);
}

std::optional<std::pair<int, int>> LineMapping::MapSpan(int a, int b) const {
    if (IsInsertion()) {
        const int na = a >= at_ ? a + count_ : a;
        const int nb = std::min(lastLine_, b >= at_ ? b + count_ : b);
        if (na > lastLine_) return std::nullopt;
        return std::pair{na, nb};
    }
    // The first and last lines of a..b that survive.
    int first = a, last = b;
    if (auto* r = RunOf(a)) first = r->second + 1;
    if (auto* r = RunOf(b)) last = r->first - 1;
    if (first > last) return std::nullopt;
    return std::pair{*Map(first), *Map(last)};
}

std::optional<std::pair<int, int>> MoveCell(const CellShift& s, int row, int column) {
    if (s.deletion) {
        auto line = s.deletion->Map(s.rows != 0 ? row : column);
        if (!line) return std::nullopt;
        return s.rows != 0 ? std::pair{*line, column} : std::pair{row, *line};
    }
    if (s.removed && s.removed->Contains(row, column)) return std::nullopt;
    if (s.moved.Contains(row, column)) return std::pair{row + s.rows, column + s.columns};
    return std::pair{row, column};
}

namespace {
int LastLineOf(bool rows) { return rows ? kMaxRows : kMaxColumns; }
}  // namespace

bool LineEdit::Entire() const {
    return bandFrom == 1 && bandTo == (rows ? kMaxColumns : kMaxRows);
}

std::optional<Rect> ShiftRect(const Rect& r, const LineEdit& e) {
    const int cross1 = e.rows ? r.column1 : r.row1, cross2 = e.rows ? r.column2 : r.row2;
    if (cross1 < e.bandFrom || cross2 > e.bandTo) return r;
    // Whole lines across the moving ones (rows 3:3 when columns go) keep every line.
    const int line1 = e.rows ? r.row1 : r.column1, line2 = e.rows ? r.row2 : r.column2;
    if (line1 == 1 && line2 == LastLineOf(e.rows)) return r;
    auto span = e.rows ? e.map.MapSpan(r.row1, r.row2) : e.map.MapSpan(r.column1, r.column2);
    if (!span) return std::nullopt;
    Rect out = r;
    if (e.rows) {
        out.row1 = span->first;
        out.row2 = span->second;
    } else {
        out.column1 = span->first;
        out.column2 = span->second;
    }
    return out;
}

namespace {

const char* const kOffSheet =
    "To prevent possible loss of data, Excel cannot shift nonblank cells off of the worksheet. "
    "Select another location in which to insert new cells, or delete data from the end of your "
    "worksheet.";
const char* const kPartOfMerge = "Cannot change part of a merged cell.";
const char* const kPartOfArray = "You can't change part of an array.";
const char* const kMultipleSelections = "This command cannot be used on multiple selections.";

int LastLine(bool rows) { return rows ? kMaxRows : kMaxColumns; }

Rect Block(bool rows, int line1, int line2, int band1, int band2) {
    return rows ? Rect{line1, band1, line2, band2} : Rect{band1, line1, band2, line2};
}

// Refuses a block edit that would move part of a merged area.
void CheckMerges(const SheetData& sheet, const LineEdit& e) {
    if (e.Entire()) return;
    const int firstLine = e.map.IsInsertion() ? e.map.At() : e.map.Runs().front().first;
    for (const Rect& m : sheet.merges) {
        const int c1 = e.rows ? m.column1 : m.row1, c2 = e.rows ? m.column2 : m.row2;
        const int l2 = e.rows ? m.row2 : m.column2;
        const bool straddles = c1 <= e.bandTo && c2 >= e.bandFrom && (c1 < e.bandFrom || c2 > e.bandTo);
        if (straddles && l2 >= firstLine) Raise(err::Application, kPartOfMerge);
    }
}

// Refuses an edit that would cut an array block: the block must move whole or go whole.
void CheckArrays(const SheetData& sheet, const LineEdit& e) {
    const LineMapping& m = e.map;
    const int firstLine = m.IsInsertion() ? m.At() : m.Runs().front().first;
    for (const Rect& b : sheet.arrayBlocks) {
        const int c1 = e.rows ? b.column1 : b.row1, c2 = e.rows ? b.column2 : b.row2;
        const int l1 = e.rows ? b.row1 : b.column1, l2 = e.rows ? b.row2 : b.column2;
        if (c2 < e.bandFrom || c1 > e.bandTo || l2 < firstLine) continue;  // nothing of it moves
        if (c1 < e.bandFrom || c2 > e.bandTo) Raise(err::Application, kPartOfArray);
        if (m.IsInsertion()) {
            if (m.At() > l1 && m.At() <= l2) Raise(err::Application, kPartOfArray);
            continue;
        }
        long deleted = 0;
        for (const auto& [first, last] : m.Runs())
            deleted += std::max(0, std::min(last, l2) - std::max(first, l1) + 1);
        if (deleted > 0 && deleted < l2 - l1 + 1) Raise(err::Application, kPartOfArray);
    }
}

// Refuses an insertion that would push values off the grid.
void CheckRoom(const SheetData& sheet, const LineEdit& e) {
    const int last = LastLine(e.rows);
    const Rect edge = Block(e.rows, last - e.map.Count() + 1, last, e.bandFrom, e.bandTo);
    bool filled = false;
    sheet.cells.ForEach(edge, [&](int, int, const Cell& c) { filled = filled || !c.IsBlank(); });
    if (filled) Raise(err::Application, kOffSheet);
}

void MoveCells(mutate::Change& change, const LineEdit& e) {
    const LineMapping& m = e.map;
    if (e.rows) {
        if (m.IsInsertion()) {
            if (e.Entire())
                change.InsertRows(m.At(), m.Count());
            else
                change.InsertRows(m.At(), m.Count(), e.bandFrom, e.bandTo);
        } else if (e.Entire()) {
            change.DeleteRowRuns(m.Runs());
        } else {
            for (auto it = m.Runs().rbegin(); it != m.Runs().rend(); ++it)
                change.DeleteRows(it->first, it->second - it->first + 1, e.bandFrom, e.bandTo);
        }
        return;
    }
    if (m.IsInsertion()) {
        change.InsertColumns(m.At(), m.Count(), e.bandFrom, e.bandTo);
    } else {
        for (auto it = m.Runs().rbegin(); it != m.Runs().rend(); ++it)
            change.DeleteColumns(it->first, it->second - it->first + 1, e.bandFrom, e.bandTo);
    }
}

// A block shift moves cells along lines that may carry a format of their own (rows for cells
// moving up or down, columns for cells moving sideways). A moved cell without a format of its
// own keeps showing what it showed: where its new place would show another format, it takes
// the old one as its own. Only the lines that carry a format, left or reached, are read.
struct KeptLook {
    int row, column;
    uint32_t style;
};

std::vector<KeptLook> LooksToKeep(const SheetData& sheet, const LineEdit& e) {
    std::vector<KeptLook> out;
    const LineMap<uint32_t>& styled = e.rows ? sheet.rowStyles : sheet.columnStyles;
    if (e.Entire() || styled.Empty()) return out;
    const LineMapping& m = e.map;
    const int n = m.Count(), last = LastLine(e.rows);
    // The first line that moves, and the first line that something moves onto.
    const int movedFrom = m.IsInsertion() ? m.At() : m.Runs().front().second + 1;
    const int reachedFrom = m.IsInsertion() ? m.At() + n : m.Runs().front().first;
    std::vector<int> sources;
    for (const auto& entry : styled) {
        const int line = entry.first;
        if (line >= movedFrom && m.Map(line)) sources.push_back(line);
        const int source = m.IsInsertion() ? line - n : line + n;
        if (line >= reachedFrom && source >= movedFrom && source <= last) sources.push_back(source);
    }
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    for (const int line : sources) {
        const int to = *m.Map(line);
        for (int cross = e.bandFrom; cross <= e.bandTo; ++cross) {
            const int r = e.rows ? line : cross, c = e.rows ? cross : line;
            const Cell* cell = sheet.cells.Find(r, c);
            if (cell && cell->style != 0) continue;  // its own format moves with it
            out.push_back({e.rows ? to : r, e.rows ? c : to, mutate::InheritedStyleId(sheet, r, c)});
        }
    }
    return out;
}

void KeepLooks(mutate::Change& change, const std::vector<KeptLook>& looks) {
    const SheetData& sheet = change.Sheet();
    for (const KeptLook& k : looks) {
        if (StyleTable::Same(k.style, mutate::InheritedStyleId(sheet, k.row, k.column))) continue;
        change.Touch(k.row, k.column).style = k.style == 0 ? StyleTable::kExplicitDefault : k.style;
    }
}

template <class T>
void MoveLines(LineMap<T>& lines, const LineMapping& m) {
    lines.Remap([&](int line) { return m.Map(line); });
}

template <class T>
void CopyLineEntry(LineMap<T>& lines, int from, int to1, int to2) {
    if (const T* v = lines.Find(from)) {
        const T value = *v;
        for (int l = to1; l <= to2; ++l) lines.Set(l, value);
    }
}

// The inserted lines take the formats of the line before them (above, or to the left), as
// the host's default CopyOrigin does: the line's own format, its cells' formats and, for
// columns, the width. Values, merges and links stay behind. Only the line before is read,
// so the cost follows the cells of one line, not the sheet.
void FormatInsertedLines(mutate::Change& change, const LineEdit& e) {
    SheetData& sheet = change.Sheet();
    const int at = e.map.At(), last = at + e.map.Count() - 1;
    const CellStore& cells = sheet.cells;
    if (e.Entire()) {
        if (at == 1) return;
        std::vector<std::pair<int, uint32_t>> own;  // (cross line, format) of the line before
        if (e.rows) {
            CopyLineEntry(sheet.rowStyles, at - 1, at, last);
            if (const CellStore::Row* row = cells.RowAt(at - 1))
                for (const CellStore::Entry& cell : *row)
                    if (cell.style != 0) own.emplace_back(cell.column, cell.style);
            for (int r = at; r <= last; ++r)
                for (const auto& [column, style] : own) change.Touch(r, column).style = style;
        } else {
            CopyLineEntry(sheet.columnStyles, at - 1, at, last);
            CopyLineEntry(sheet.columnWidths, at - 1, at, last);
            for (int r = 1; r <= cells.LastRow(); ++r)
                if (const Cell* c = cells.Find(r, at - 1); c && c->style != 0) own.emplace_back(r, c->style);
            for (const auto& [row, style] : own)
                for (int c = at; c <= last; ++c) change.Touch(row, c).style = style;
        }
        return;
    }
    // A block: each new cell shows what the cell before it showed (the plain format at the
    // sheet's edge, as the cells it pushes keep their own look), kept as its own format only
    // where its row, column or sheet would show something else.
    for (int cross = e.bandFrom; cross <= e.bandTo; ++cross) {
        const uint32_t from = at == 1    ? 0
                              : e.rows ? mutate::EffectiveStyleId(sheet, at - 1, cross)
                                       : mutate::EffectiveStyleId(sheet, cross, at - 1);
        for (int line = at; line <= last; ++line) {
            const int r = e.rows ? line : cross, c = e.rows ? cross : line;
            if (StyleTable::Same(from, mutate::InheritedStyleId(sheet, r, c))) continue;
            change.Touch(r, c).style = from == 0 ? StyleTable::kExplicitDefault : from;
        }
    }
}

void MoveAttachments(SheetData& sheet, const LineEdit& e, const std::vector<CellShift>& shifts) {
    std::vector<Rect> merges;
    for (const Rect& m : sheet.merges)
        if (auto moved = ShiftRect(m, e); moved && moved->CellCount() > 1) merges.push_back(*moved);
    sheet.merges = std::move(merges);

    sheet.hyperlinks.EraseIf([&](HyperlinkData& h) {
        auto moved = ShiftRect(h.anchor, e);
        if (moved) h.anchor = *moved;
        return !moved;
    });

    std::erase_if(sheet.formatConditions, [&](FormatConditionData& f) {
        std::vector<Rect> kept;
        for (const Rect& a : f.areas)
            if (auto moved = ShiftRect(a, e)) kept.push_back(*moved);
        f.areas = std::move(kept);
        return f.areas.empty();
    });
    for (const CellShift& s : shifts) ShiftConditionFormulas(sheet, s);
    if (!sheet.book) return;

    // A link's sub-address reads as a reference from its own sheet; a name's formula only
    // through the sheets it names, since its other references follow the sheet that reads it.
    for (const auto& other : sheet.book->sheets)
        other->hyperlinks.ForEachMutable([&](HyperlinkData& h) {
            for (const CellShift& s : shifts)
                if (!h.subAddress.empty())
                    h.subAddress = calc::ShiftFormulaText(h.subAddress, other->name, sheet.name, s);
        });
    for (NameData& n : sheet.book->names)
        for (const CellShift& s : shifts)
            if (!n.formula.empty())
                n.formula = calc::ShiftFormulaText(n.formula, std::string(), sheet.name, s);

    bool namesMoved = false;
    for (NameData& n : sheet.book->names) {
        if (n.sheet.lock().get() != &sheet || n.areas.empty()) continue;
        std::vector<Rect> moved;
        for (const Rect& a : n.areas) {
            auto to = ShiftRect(a, e);
            if (!to) {
                moved.clear();  // a deleted reference: the name refers to #REF!
                break;
            }
            moved.push_back(*to);
        }
        namesMoved = namesMoved || moved != n.areas;
        n.areas = std::move(moved);
    }
    // Part of the row or column change: no entry of its own, but what names refer to moved.
    if (namesMoved) mutate::Record(*sheet.book, ChangeKind::Names);
}

// The shifts as the calculation engine hears them (see shift.h).
std::vector<CellShift> Describe(const LineEdit& e) {
    std::vector<CellShift> out;
    const LineMapping& m = e.map;
    const int last = LastLine(e.rows);
    auto make = [&](std::optional<Rect> removed, int from, int by) {
        CellShift s;
        s.removed = removed;
        s.moved = Block(e.rows, from, last, e.bandFrom, e.bandTo);
        (e.rows ? s.rows : s.columns) = by;
        out.push_back(s);
    };
    if (m.IsInsertion()) {
        make(Block(e.rows, last - m.Count() + 1, last, e.bandFrom, e.bandTo), m.At(), m.Count());
        out.back().moved = Block(e.rows, m.At(), last - m.Count(), e.bandFrom, e.bandTo);
        return out;
    }
    const auto& runs = m.Runs();
    if (runs.size() > 1) {
        // One shift for all runs: handlers then map each position once, whatever the count.
        make(Block(e.rows, runs.front().first, runs.back().second, e.bandFrom, e.bandTo),
             runs.front().first, -m.Count());
        out.back().deletion = std::make_shared<LineMapping>(m);
        return out;
    }
    const int n = runs[0].second - runs[0].first + 1;
    make(Block(e.rows, runs[0].first, runs[0].second, e.bandFrom, e.bandTo), runs[0].second + 1, -n);
    if (runs[0].second == last) out.back().moved = *out.back().removed;  // nothing below moves
    return out;
}

void Apply(SheetData& sheet, const LineEdit& e) {
    // What automatic calculation noted holds positions from before the move.
    calc::Settle(sheet);
    mutate::CheckWritable(sheet);
    CheckMerges(sheet, e);
    CheckArrays(sheet, e);
    if (e.map.IsInsertion()) CheckRoom(sheet, e);
    const int from = e.map.IsInsertion() ? e.map.At() : e.map.Runs().front().first;
    mutate::Change change(sheet, e.rows ? ChangeKind::Rows : ChangeKind::Columns,
                          Block(e.rows, from, LastLine(e.rows), e.bandFrom, e.bandTo));
    const std::vector<KeptLook> looks = LooksToKeep(sheet, e);
    MoveCells(change, e);
    KeepLooks(change, looks);
    if (e.Entire()) {
        if (e.rows) {
            MoveLines(sheet.rowStyles, e.map);
            MoveLines(sheet.hiddenRows, e.map);
        } else {
            MoveLines(sheet.columnStyles, e.map);
            MoveLines(sheet.hiddenColumns, e.map);
            MoveLines(sheet.columnWidths, e.map);
        }
    }
    if (e.map.IsInsertion()) FormatInsertedLines(change, e);
    const std::vector<CellShift> shifts = Describe(e);
    MoveAttachments(sheet, e, shifts);
    // Shifts first: whoever keeps cell positions (the calculation engine) must follow the move
    // before anything reacts to the change of content.
    for (const CellShift& s : shifts) change.TellShift(s);
    change.Done();
}

// Runs of lines covered by the areas, sorted and joined where they touch.
std::vector<std::pair<int, int>> Runs(const std::vector<Rect>& areas, bool rows) {
    std::vector<std::pair<int, int>> spans;
    for (const Rect& a : areas)
        spans.emplace_back(rows ? a.row1 : a.column1, rows ? a.row2 : a.column2);
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> out;
    for (const auto& s : spans) {
        if (!out.empty() && s.first <= out.back().second + 1)
            out.back().second = std::max(out.back().second, s.second);
        else
            out.push_back(s);
    }
    return out;
}

enum class Mode { Rows, Columns, BlockRows, BlockColumns };

Mode ModeOf(const Range& range, const std::vector<Rect>& areas, std::optional<int> shift, bool insert) {
    // A whole-sheet rectangle is both whole rows and whole columns: the range says which.
    const bool allRows = std::all_of(areas.begin(), areas.end(),
                                     [&](const Rect& a) { return range.AsRows(a); });
    const bool allColumns = std::all_of(areas.begin(), areas.end(),
                                        [](const Rect& a) { return a.IsWholeColumns(); });
    if (allRows) return Mode::Rows;
    if (allColumns) return Mode::Columns;
    if (areas.size() > 1) Raise(err::Application, kMultipleSelections);
    const int down = insert ? int(xlShiftDown) : int(xlShiftUp);
    const int side = insert ? int(xlShiftToRight) : int(xlShiftToLeft);
    if (!shift) return areas[0].Height() <= areas[0].Width() ? Mode::BlockRows : Mode::BlockColumns;
    if (*shift == down) return Mode::BlockRows;
    if (*shift == side) return Mode::BlockColumns;
    Raise(err::Application, insert ? "Insert method of Range class failed"
                                   : "Delete method of Range class failed");
}

// Which lines move, and across which band of the other direction.
LineEdit EditOf(Mode mode, const std::vector<Rect>& areas) {
    LineEdit e;
    e.rows = mode == Mode::Rows || mode == Mode::BlockRows;
    if (mode == Mode::BlockRows) {
        e.bandFrom = areas[0].column1, e.bandTo = areas[0].column2;
    } else if (mode == Mode::BlockColumns) {
        e.bandFrom = areas[0].row1, e.bandTo = areas[0].row2;
    } else {
        e.bandFrom = 1, e.bandTo = LastLine(!e.rows);
    }
    return e;
}

}  // namespace

void Range::Insert(std::optional<int> shift) const {
    SheetData& sheet = *Sheet();
    mutate::CheckWritable(sheet);
    const auto areas = AreaRects();
    const Mode mode = ModeOf(*this, areas, shift, true);
    LineEdit e = EditOf(mode, areas);
    const bool rows = e.rows;
    // Several areas of entire lines: an insertion before each, bottom (right) first, so
    // that the numbers of the lines above still hold; the room is checked for all at once.
    auto runs = Runs(areas, rows);
    int total = 0;
    for (const auto& r : runs) total += r.second - r.first + 1;
    LineEdit all = e;
    all.map = LineMapping::Insertion(1, std::min(total, LastLine(rows)), LastLine(rows));
    CheckRoom(sheet, all);
    for (const auto& r : runs) {
        e.map = LineMapping::Insertion(r.first, r.second - r.first + 1, LastLine(rows));
        CheckMerges(sheet, e);
        CheckArrays(sheet, e);
    }
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        e.map = LineMapping::Insertion(it->first, it->second - it->first + 1, LastLine(rows));
        Apply(sheet, e);
    }
}

void Range::Delete(std::optional<int> shift) const {
    SheetData& sheet = *Sheet();
    mutate::CheckWritable(sheet);
    const auto areas = AreaRects();
    const Mode mode = ModeOf(*this, areas, shift, false);
    LineEdit e = EditOf(mode, areas);
    const bool rows = e.rows;
    e.map = LineMapping::Deletion(Runs(areas, rows));
    Apply(sheet, e);
}

}  // namespace host
