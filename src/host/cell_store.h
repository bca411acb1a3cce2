#pragma once
// The sparse cell store of one worksheet: a vector of rows up to the last row that holds a
// cell, each row its column-sorted cells (one kept in the row itself, more in an array).
// Memory and time follow the cells that hold something; inserting rows moves only the rows
// below.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "host/cell_row.h"
#include "host/cell_value.h"
#include "host/geometry.h"
#include "runtime/variant.h"

namespace host {

// A cell's formula; its content belongs to the calculation engine.
struct FormulaData;

// 20 bytes with its column (see CellStore::Entry): the value is last and shares its padding,
// so that the store's column fits in the bytes behind it.
struct Cell {
    FormulaSlot formula;  // none for a constant
    uint32_t style = 0;   // 0: no format of the cell's own
    [[no_unique_address]] CellValue value;  // the constant, or the formula's last result

    bool IsBlank() const noexcept { return value.IsEmpty() && !formula; }
    bool IsUnused() const noexcept { return IsBlank() && style == 0; }
};

// A cell in its row: the column sits in the cell's spare bytes. Assigning a Cell leaves the
// column alone; only the store moves entries.
struct CellEntry : Cell {
    CellEntry() = default;
    CellEntry(int c, Cell cell) : Cell(std::move(cell)), column(uint16_t(c)) {}
    Cell& cell() noexcept { return *this; }
    const Cell& cell() const noexcept { return *this; }
    uint16_t column = 0;
};

// Texts written near each other share one block (a column of a few thousand names,
// categories or codes costs each once): a small table of the texts met last, by their hash,
// each held by the table until another takes its place. Short texts live in the cell anyway
// and are not looked up. A copy starts empty.
class SharedTexts {
public:
    // Room for about `size` texts, rounded up to a power of two.
    explicit SharedTexts(size_t size) : size_(std::bit_ceil(std::max<size_t>(size, 4))) {}
    SharedTexts(const SharedTexts& other) : size_(other.size_) {}
    SharedTexts& operator=(const SharedTexts&) { return *this; }

    // v as a cell keeps it; a long text equal to one met lately shares its block.
    CellValue Make(const runtime::Variant& v);

private:
    struct Slot {
        size_t hash = 0;
        CellValue value;
    };
    size_t size_;
    std::vector<Slot> slots_;  // made at the first long text
};

class CellStore {
public:
    using Entry = CellEntry;
    using Row = CompactRow<Entry>;  // sorted by column

    const Cell* Find(int row, int column) const;
    Cell* FindMutable(int row, int column);
    // The cell at (row, column), created empty when it does not exist.
    Cell& Touch(int row, int column);
    // Drops the cell when it holds nothing any more (no value, formula or format).
    void EraseIfUnused(int row, int column);
    void Erase(int row, int column);

    // Visits the existing cells inside `area`, row by row, left to right: f(row, column, cell).
    template <class F>
    void ForEach(const Rect& area, F&& f) const {
        Visit(*this, area, std::forward<F>(f));
    }
    template <class F>
    void ForEachMutable(const Rect& area, F&& f) {
        Visit(*this, area, std::forward<F>(f));
    }

    // A constant into one cell; Empty clears the value and formula but keeps the format.
    // A long text equal to one the store was given lately shares its block.
    void WriteValue(int row, int column, const runtime::Variant& value);
    // `value` as this store keeps it, for a cell filled by other means (a file read).
    CellValue Stored(const runtime::Variant& value) { return recent_.Make(value); }
    // Writes `values` (row-major, area.Height() x area.Width(), or one row of area.Width()
    // that every row repeats) into `area` straight from the source, in one pass; empty
    // values erase unused cells.
    void WriteBlock(const Rect& area, std::span<const runtime::Variant> values);
    // Changes every existing cell of `area` by strip(cell) and drops those left unused.
    template <class Strip>
    void StripArea(const Rect& area, Strip&& strip);

    // The smallest block holding every cell; nothing for an empty store.
    std::optional<Rect> Bounds() const;
    size_t CellCount() const noexcept { return count_; }
    int LastRow() const noexcept { return static_cast<int>(rows_.size()); }
    const Row* RowAt(int row) const {
        return row >= 1 && row <= LastRow() ? &rows_[row - 1] : nullptr;
    }
    Row* MutableRowAt(int row) { return row >= 1 && row <= LastRow() ? &rows_[row - 1] : nullptr; }

    // Nearest non-blank cell (value or formula) from (row, column) moving in one direction,
    // the start excluded; nothing when there is none before the grid's edge.
    std::optional<int> NextFilledRow(int row, int column, int step) const;
    std::optional<int> NextFilledColumn(int row, int column, int step) const;
    bool IsFilled(int row, int column) const {
        const Cell* c = Find(row, column);
        return c && !c->IsBlank();
    }

    // Row and column moves: every cell at or beyond `at` shifts by `count`.
    void InsertRows(int at, int count);
    void DeleteRows(int first, int count);
    void InsertColumns(int at, int count, int rowFrom = 1, int rowTo = kMaxRows);
    void DeleteColumns(int first, int count, int rowFrom = 1, int rowTo = kMaxRows);
    // Deletes several runs of whole rows (sorted, disjoint, first and last row of each) in
    // one pass; the rows below each run close up.
    void DeleteRowRuns(const std::vector<std::pair<int, int>>& runs);
    // Row moves of the cells of columns c1..c2 only (a block shifted down or up); cells
    // pushed past the last row are dropped.
    void InsertRowsInBand(int at, int count, int c1, int c2);
    void DeleteRowsInBand(int first, int count, int c1, int c2);

private:
    template <class Store, class F>
    static void Visit(Store& store, const Rect& area, F&& f);
    void TrimTail();
    static Row::const_iterator LowerBound(const Row& row, int column);
    static Row::iterator LowerBound(Row& row, int column);

    std::vector<Row> rows_;
    SharedTexts recent_{64};  // the texts of single writes
    static_assert(sizeof(Entry) == 20, "a cell and its column take 20 bytes");
    static_assert(sizeof(Row) == 24, "a row of one cell needs no room of its own");
    size_t count_ = 0;
};

template <class Store, class F>
void CellStore::Visit(Store& store, const Rect& area, F&& f) {
    int last = std::min(area.row2, store.LastRow());
    for (int r = area.row1; r <= last; ++r) {
        auto& row = store.rows_[r - 1];
        const auto end = row.end();  // f changes cells, never the row's length
        for (auto it = LowerBound(row, area.column1); it != end && it->column <= area.column2; ++it)
            f(r, int(it->column), it->cell());
    }
}

template <class Strip>
void CellStore::StripArea(const Rect& area, Strip&& strip) {
    int last = std::min(area.row2, LastRow());
    for (int r = area.row1; r <= last; ++r) {
        Row& row = rows_[r - 1];
        auto first = LowerBound(row, area.column1);
        auto end = first;
        while (end != row.end() && end->column <= area.column2) ++end;
        auto kept = std::remove_if(first, end, [&](Entry& e) {
            strip(e.cell());
            return e.IsUnused();
        });
        count_ -= size_t(end - kept);
        row.erase(kept, end);
    }
    TrimTail();
}

}  // namespace host
