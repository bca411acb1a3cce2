/*
 * Stores a sheet's cells sparsely: rows_ holds row r at position r - 1, and each row keeps its
 * entries sorted by column for binary search. Reads go through Find, writes through Touch,
 * WriteValue or WriteBlock, and the insert and delete functions shift whole rows, columns or a
 * band of columns. All of them keep three rules: columns ascend without duplicates, count_ equals
 * the number of stored entries, and the last stored row is not empty. SharedTexts lets repeated
 * long texts reuse a value already made.
 */
#include "host/cell_store.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>

namespace host {

// The first entry at or after `column`, or the end; callers must still compare the column to know
// whether the cell exists.
CellStore::Row::const_iterator CellStore::LowerBound(const Row& row, int column) {
    return std::lower_bound(row.begin(), row.end(), column,
                            [](const Entry& e, int c) { return e.column < c; });
}

CellStore::Row::iterator CellStore::LowerBound(Row& row, int column) {
    return std::lower_bound(row.begin(), row.end(), column,
                            [](const Entry& e, int c) { return e.column < c; });
}

// Null when the row or the cell is not stored. The pointer does not outlast an insertion or
// removal in the row, which shifts the entries.
const Cell* CellStore::Find(int row, int column) const {
    const Row* r = RowAt(row);
    if (!r) return nullptr;
    auto it = LowerBound(*r, column);
    return it != r->end() && it->column == column ? &it->cell() : nullptr;
}

Cell* CellStore::FindMutable(int row, int column) {
    Row* r = MutableRowAt(row);
    if (!r) return nullptr;
    auto it = LowerBound(*r, column);
    return it != r->end() && it->column == column ? &it->cell() : nullptr;
}

// Returns the cell, creating an empty one if needed. A new cell counts as stored at once, so the
// caller should put something in it.
Cell& CellStore::Touch(int row, int column) {
    // Rows in between are created empty: touching row 10 when the last is 4 adds rows 5 to 10.
    if (row > LastRow()) rows_.resize(row);
    Row& r = rows_[row - 1];
    auto it = LowerBound(r, column);
    if (it != r.end() && it->column == column) return it->cell();
    ++count_;
    return r.insert(it, Entry(column, Cell{}))->cell();
}

void CellStore::Erase(int row, int column) {
    Row* r = MutableRowAt(row);
    if (!r) return;
    auto it = LowerBound(*r, column);
    if (it == r->end() || it->column != column) return;
    r->erase(it);
    --count_;
    // The erased cell may have been the last one in the bottom row.
    TrimTail();
}

void CellStore::EraseIfUnused(int row, int column) {
    const Cell* c = Find(row, column);
    if (c && c->IsUnused()) Erase(row, column);
}

// Restores the rule that the last stored row holds a cell. With cells in rows 2 and 9 only,
// erasing the one in row 9 drops rows 3 to 9.
void CellStore::TrimTail() {
    while (!rows_.empty() && rows_.back().empty()) rows_.pop_back();
}

// Replaces value and formula and leaves the cell's style alone. An empty value never creates a
// cell, and removes an existing one if nothing else keeps it in use.
void CellStore::WriteValue(int row, int column, const runtime::Variant& value) {
    if (value.IsEmpty()) {
        if (Cell* c = FindMutable(row, column)) {
            c->value.Clear();
            c->formula.reset();
            EraseIfUnused(row, column);
        }
        return;
    }
    Cell& c = Touch(row, column);
    c.value = recent_.Make(value);
    c.formula.reset();
}

// Returns a value for `v`, reusing the one made earlier for an equal long text if it is still in
// the table. Other values and texts up to kInline are built directly.
CellValue SharedTexts::Make(const runtime::Variant& v) {
    if (!v.IsText() || v.AsText().size() <= CellValue::kInline) return CellValue(v);
    const std::string_view text = v.AsText();
    // Allocated on the first long text, so a table that meets none stays empty.
    if (slots_.empty()) slots_.resize(size_);
    const size_t hash = std::hash<std::string_view>{}(text);
    // Four places a text may sit; when all hold others, one of them gives way.
    const size_t mask = slots_.size() - 1;
    Slot* free = nullptr;
    for (size_t i = 0; i < 4; ++i) {
        Slot& slot = slots_[(hash + i) & mask];
        // Slots fill in probe order and are not emptied here, so the text cannot sit beyond a free
        // one.
        if (slot.value.IsEmpty()) {
            free = &slot;
            break;
        }
        if (slot.hash == hash && slot.value.AsText() == text) return slot.value;
    }
    // Two bits of the hash choose which of the four gives way; bits of 2 replace the slot at hash
    // + 2. Cells that received the old value keep their copy.
    if (!free) free = &slots_[(hash + ((hash >> 40) & 3)) & mask];
    free->hash = hash;
    free->value = CellValue(v);
    return free->value;
}

// `values` is either the full block row by row, or one row of values to repeat down the area. For
// an area 3 wide and 5 high, 15 values fill it in order and 3 values go into every row.
void CellStore::WriteBlock(const Rect& area, std::span<const runtime::Variant> values) {
    if (area.CellCount() == 1) {  // the commonest write: no merge of the row
        WriteValue(area.row1, area.column1, values.front());
        return;
    }
    const int width = area.Width();
    const bool repeated = values.size() == size_t(width) && area.Height() > 1;
    SharedTexts texts(std::min(size_t(area.CellCount()), size_t(4096)));
    // All rows exist before the loop, since growing rows_ later would invalidate the Row
    // references.
    if (area.row2 > LastRow()) rows_.resize(area.row2);
    for (int r = area.row1; r <= area.row2; ++r) {
        Row& row = rows_[r - 1];
        const runtime::Variant* src =
            values.data() + (repeated ? 0 : size_t(r - area.row1) * width);
        auto first = LowerBound(row, area.column1);
        if (row.empty()) {
            // Nothing there yet: the cells go straight from the source into the row.
            row.reserve(width);
            for (int i = 0; i < width; ++i)
                if (!src[i].IsEmpty())
                    row.emplace_back(area.column1 + i, Cell{{}, 0, texts.Make(src[i])});
            count_ += row.size();
            continue;
        }
        // No stored cell lies within the area's columns, so the new ones go in as one block and
        // the entries behind them move once. They are built in a separate row because insert must
        // not read from the row it changes.
        if (first == row.end() || first->column > area.column2) {
            Row fresh;
            fresh.reserve(width);
            for (int i = 0; i < width; ++i)
                if (!src[i].IsEmpty())
                    fresh.emplace_back(area.column1 + i, Cell{{}, 0, texts.Make(src[i])});
            count_ += fresh.size();
            row.insert(first, std::make_move_iterator(fresh.begin()),
                       std::make_move_iterator(fresh.end()));
            continue;
        }
        // Every cell there already and none emptied: overwritten where it stands.
        auto end = first;
        while (end != row.end() && end->column <= area.column2) ++end;
        const auto isEmpty = [](const runtime::Variant& v) { return v.IsEmpty(); };
        // Columns are distinct and sorted, so `width` entries within the area mean that each
        // column is present: for columns 3..5 they can only be 3, 4 and 5.
        if (end - first == width && std::none_of(src, src + width, isEmpty)) {
            for (int i = 0; i < width; ++i, ++first) {
                first->value = texts.Make(src[i]);
                first->formula.reset();
            }
            continue;
        }
        // Merge with the cells already in the row.
        Row merged;
        merged.reserve(row.size() + width);
        auto it = row.begin();
        for (; it != row.end() && it->column < area.column1; ++it) merged.push_back(std::move(*it));
        // An existing cell is taken over with its style and gets the new value. It leaves count_
        // when taken and re-enters only if still in use, so a cell emptied and unused nets -1 and
        // a new one +1.
        for (int i = 0; i < width; ++i) {
            const int col = area.column1 + i;
            Cell cell;
            if (it != row.end() && it->column == col) {
                cell = std::move(it->cell());
                ++it;
                --count_;
            }
            cell.value = texts.Make(src[i]);
            cell.formula.reset();
            if (!cell.IsUnused()) {
                merged.emplace_back(col, std::move(cell));
                ++count_;
            }
        }
        for (; it != row.end(); ++it) merged.push_back(std::move(*it));
        row = std::move(merged);
    }
    // A block of empty values can leave the rows at the bottom without cells.
    TrimTail();
}

// Covers every stored cell, including those without a value; nothing stored gives no rectangle.
// Rows come in ascending order, so only row2 has to follow. Cells at row 2, column 4 and row 5,
// column 1 give rows 2..5 and columns 1..4.
std::optional<Rect> CellStore::Bounds() const {
    std::optional<Rect> box;
    for (int r = 1; r <= LastRow(); ++r) {
        const Row& row = rows_[r - 1];
        if (row.empty()) continue;
        int c1 = row.front().column, c2 = row.back().column;
        if (!box) {
            box = Rect{r, c1, r, c2};
        } else {
            box->row2 = r;
            box->column1 = std::min(box->column1, c1);
            box->column2 = std::max(box->column2, c2);
        }
    }
    return box;
}

// Searches from the row next to `row`, which is itself left out. `step` is 1 or -1; zero would
// never end.
std::optional<int> CellStore::NextFilledRow(int row, int column, int step) const {
    int r = row + step;
    if (step < 0) r = std::min(r, LastRow());  // rows past the last stored one are empty
    for (; r >= 1 && r <= LastRow(); r += step)
        if (IsFilled(r, column)) return r;
    return std::nullopt;
}

// Visits stored entries only, and just the sign of `step` matters. The start column is left out in
// both directions: upwards by searching from column + 1, downwards by stepping back before the
// first test.
std::optional<int> CellStore::NextFilledColumn(int row, int column, int step) const {
    const Row* r = RowAt(row);
    if (!r) return std::nullopt;
    if (step > 0) {
        for (auto it = LowerBound(*r, column + 1); it != r->end(); ++it)
            if (!it->cell().IsBlank()) return int(it->column);
    } else {
        auto it = LowerBound(*r, column);
        while (it != r->begin()) {
            --it;
            if (!it->cell().IsBlank()) return int(it->column);
        }
    }
    return std::nullopt;
}

void CellStore::InsertRows(int at, int count) {
    if (at > LastRow()) return;
    rows_.insert(rows_.begin() + (at - 1), size_t(count), Row{});
    // Rows pushed beyond the sheet are lost; their cells leave count_ before the rows go.
    if (LastRow() > kMaxRows) {
        for (int r = kMaxRows + 1; r <= LastRow(); ++r) count_ -= rows_[r - 1].size();
        rows_.resize(kMaxRows);
    }
    TrimTail();
}

void CellStore::DeleteRows(int first, int count) {
    if (first > LastRow()) return;
    // Clamped because rows past the last stored one have nothing to delete.
    int last = std::min(LastRow(), first + count - 1);
    for (int r = first; r <= last; ++r) count_ -= rows_[r - 1].size();
    rows_.erase(rows_.begin() + (first - 1), rows_.begin() + last);
    TrimTail();
}

void CellStore::InsertColumns(int at, int count, int rowFrom, int rowTo) {
    int last = std::min(rowTo, LastRow());
    for (int r = rowFrom; r <= last; ++r) {
        Row& row = rows_[r - 1];
        auto it = LowerBound(row, at);
        // All later entries shift by the same amount, so the order holds and those beyond
        // kMaxColumns end up together at the tail.
        for (auto j = it; j != row.end(); ++j) j->column = uint16_t(j->column + count);
        auto off = std::find_if(it, row.end(), [](const Entry& e) { return e.column > kMaxColumns; });
        count_ -= size_t(row.end() - off);
        row.erase(off, row.end());
    }
    TrimTail();
}

void CellStore::DeleteColumns(int first, int count, int rowFrom, int rowTo) {
    int last = std::min(rowTo, LastRow());
    for (int r = rowFrom; r <= last; ++r) {
        Row& row = rows_[r - 1];
        auto from = LowerBound(row, first);
        auto to = LowerBound(row, first + count);
        count_ -= size_t(to - from);
        // Renumbered before the erase, while `to` still points at the right entry. Deleting 2
        // columns at 3 removes 3 and 4 and turns 5 into 3.
        for (auto j = to; j != row.end(); ++j) j->column = uint16_t(j->column - count);
        row.erase(from, to);
    }
    TrimTail();
}

// Deletes many runs in one pass by moving the kept rows down. Runs are inclusive, ascending and
// must not overlap. With rows 1..6 and runs 2-3 and 5-5, row 4 becomes 2 and row 6 becomes 3.
void CellStore::DeleteRowRuns(const std::vector<std::pair<int, int>>& runs) {
    size_t out = 0, k = 0;
    for (size_t r = 1; r <= rows_.size(); ++r) {
        while (k < runs.size() && size_t(runs[k].second) < r) ++k;
        if (k < runs.size() && size_t(runs[k].first) <= r) {
            count_ -= rows_[r - 1].size();
            continue;
        }
        // Until the first deleted row each row is already in place, and moving it onto itself must
        // be avoided.
        if (out != r - 1) rows_[out] = std::move(rows_[r - 1]);
        ++out;
    }
    rows_.resize(out);
    TrimTail();
}

namespace {
// Moves the entries of columns c1..c2 from `from` into `to`, which holds none of them.
void MoveBand(CellStore::Row& from, CellStore::Row& to, int c1, int c2) {
    auto lower = [](CellStore::Row& row, int c) {
        return std::lower_bound(row.begin(), row.end(), c,
                                [](const CellStore::Entry& e, int col) { return e.column < col; });
    };
    auto first = lower(from, c1), last = lower(from, c2 + 1);
    if (first == last) return;
    auto at = lower(to, c1);
    // One insertion point suffices because `to` has no entry within the band. count_ stays as it
    // is, since the cells only change rows.
    to.insert(at, std::make_move_iterator(first), std::make_move_iterator(last));
    from.erase(first, last);
}
}  // namespace

void CellStore::InsertRowsInBand(int at, int count, int c1, int c2) {
    if (at > LastRow()) return;
    const int newLast = std::min(kMaxRows, LastRow() + count);
    const int oldLast = LastRow();
    if (newLast > oldLast) rows_.resize(newLast);
    // From the bottom up, so that the band of each target row has been vacated. With at 3, count 2
    // and last row 5, the moves are 5 to 7, 4 to 6, 3 to 5.
    for (int r = oldLast; r >= at; --r) {
        // The target lies off the sheet, so the band's cells are dropped; cells outside the band
        // stay.
        if (r + count > kMaxRows) {
            Row& row = rows_[r - 1];
            auto first = LowerBound(row, c1), last = LowerBound(row, c2 + 1);
            count_ -= size_t(last - first);
            row.erase(first, last);
            continue;
        }
        MoveBand(rows_[r - 1], rows_[r + count - 1], c1, c2);
    }
    TrimTail();
}

void CellStore::DeleteRowsInBand(int first, int count, int c1, int c2) {
    const int last = std::min(LastRow(), first + count - 1);
    for (int r = first; r <= last; ++r) {
        Row& row = rows_[r - 1];
        auto a = LowerBound(row, c1), b = LowerBound(row, c2 + 1);
        count_ -= size_t(b - a);
        row.erase(a, b);
    }
    // From the top down, the opposite of the insertion: each target was cleared above or vacated
    // by an earlier move. Deleting 2 rows at 3 moves 5 to 3, 6 to 4 and 7 to 5.
    for (int r = first + count; r <= LastRow(); ++r)
        MoveBand(rows_[r - 1], rows_[r - count - 1], c1, c2);
    TrimTail();
}

}  // namespace host
