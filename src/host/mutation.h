#pragma once
// The one door through which a workbook changes: cell content, formats, merges, links,
// conditional formats, row and column moves, widths, names, sheets and protection. Each change
// is recorded as one entry of its workbook's journal (journal.h), which dirties the workbook,
// and changes of cells raise CellsChanged afterwards (a width or a hidden line is none), so
// recalculation, repainting and (later) undo all hang on this seam. No other code writes to
// the cell store or raises CellsChanged.
//
// The door is this header and the files named mutation*.cpp: mutation.cpp (the change scope
// and the cell writes), mutation_formats.cpp (formats at four levels).
//
// The calculation engine's results are derived state, not changes: the engine reaches its
// cells through EngineCell, which records nothing and leaves the dirty flag alone.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/cell_store.h"
#include "host/geometry.h"
#include "host/journal.h"
#include "host/model.h"
#include "host/shift.h"
#include "host/style.h"
#include "runtime/variant.h"

namespace host::mutate {

// Error 1004 when the sheet's contents are protected (or the sheet is a chart).
void CheckWritable(const SheetData& sheet);
// Error 424 when the sheet has been deleted.
void CheckAlive(const SheetData& sheet);

// One change of one sheet in progress: the only holder of the cell store's writers. Open it
// once the request has been checked, write through it, and end it with Done, which records
// the change (if it wrote, through the writers below or as told by Wrote) and raises
// CellsChanged over its area. A change that an error interrupts after
// it wrote is still recorded (the workbook did change), without events; one that wrote
// nothing leaves no trace. Changes opened while another is open on the same workbook are part
// of that one: they raise their events but leave no entry of their own.
class Change {
public:
    Change(SheetData& sheet, ChangeKind kind, const Rect& area)
        : sheet_(sheet), book_(sheet.book), kind_(kind), area_(area) {
        if (book_) outermost_ = book_->journal.Open();
    }
    ~Change() {
        if (!book_) return;
        if (!done_ && wrote_ && outermost_) book_->journal.Record(kind_, sheet_.id, area_);
        book_->journal.Close();
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    SheetData& Sheet() const noexcept { return sheet_; }

    Cell& Touch(int row, int column) {
        wrote_ = true;
        return Store().Touch(row, column);
    }
    Cell* Find(int row, int column) {
        wrote_ = true;
        return Store().FindMutable(row, column);
    }
    void EraseIfUnused(int row, int column) { Store().EraseIfUnused(row, column); }
    void Erase(int row, int column) {
        wrote_ = true;
        Store().Erase(row, column);
    }
    void WriteBlock(const Rect& area, std::span<const runtime::Variant> values) {
        wrote_ = true;
        Store().WriteBlock(area, values);
    }
    template <class Strip>
    void StripArea(const Rect& area, Strip&& strip) {
        wrote_ = true;
        Store().StripArea(area, std::forward<Strip>(strip));
    }
    // Visits the existing cells of `area` to change them; f calls Wrote() when it does.
    template <class F>
    void ForEach(const Rect& area, F&& f) {
        Store().ForEachMutable(area, std::forward<F>(f));
    }
    // Row and column moves (cell_store.h).
    void InsertRows(int at, int count, int c1 = 1, int c2 = kMaxColumns);
    void DeleteRowRuns(const std::vector<std::pair<int, int>>& runs);
    void DeleteRows(int first, int count, int c1, int c2);
    void InsertColumns(int at, int count, int r1, int r2);
    void DeleteColumns(int first, int count, int r1, int r2);
    // Marks the change as made when it changed something outside the cells (merges, links,
    // widths) rather than through the writers above.
    void Wrote() noexcept { wrote_ = true; }

    // Raises CellsChanged over `area` now, for a change that tells its pieces as it goes.
    void Tell(const Rect& area) const;
    // Raises CellsShifted: a row or column move, told before its change of content so that
    // whoever keeps cell positions (the calculation engine) follows the move first.
    void TellShift(const CellShift& shift) const;
    // Records the change and raises CellsChanged over its area (unless `notify` is false).
    void Done(bool notify = true) {
        done_ = true;
        if (!book_) return;
        if (outermost_ && wrote_) book_->journal.Record(kind_, sheet_.id, area_);
        if (notify) Tell(area_);
    }
    // Ends a change that turned out to change nothing (a search that found nothing to replace).
    void Discard() noexcept { done_ = true; }

private:
    CellStore& Store() const noexcept { return sheet_.cells; }
    SheetData& sheet_;
    WorkbookData* book_;  // kept: the journal opened is the one closed
    ChangeKind kind_;
    Rect area_;
    bool outermost_ = false;
    bool wrote_ = false;
    bool done_ = false;
};

// A change made in one step that raises no cell event (a link's address, a sheet's place, a
// protection): records it in the journal of the sheet's workbook, unless it is part of a
// change already open there. A change of the sheet list or the names moves the workbook's
// generation on, even inside another change.
void Record(SheetData& sheet, ChangeKind kind, const Rect& area = Rect::WholeSheet());
// The same for a change of the workbook itself (its names).
void Record(WorkbookData& book, ChangeKind kind);

// A sheet of `book` renamed from `old` (the sheet holds its new name) or deleted (it has left
// the book already): records the change and raises SheetRenamed or SheetDeleted, so that
// references written with the name follow.
void SheetRenamed(WorkbookData& book, SheetData& sheet, const std::string& old);
void SheetDeleted(WorkbookData& book, const SheetData& sheet);

// The calculation engine's one way into the store: a formula cell's last result, and the
// formulas that a recorded shift or rename has moved. Records nothing: a recalculation is no
// change. Null when the cell does not exist.
inline Cell* EngineCell(SheetData& sheet, int row, int column) {
    return sheet.cells.FindMutable(row, column);
}

// A constant into one cell; Empty clears the value but keeps the cell's format.
void WriteValue(SheetData& sheet, int row, int column, const runtime::Variant& value);
// Row-major constants into a block, in one pass.
void WriteBlock(SheetData& sheet, const Rect& area, std::span<const runtime::Variant> values);
// Values and formulas go; formats stay.
void ClearContents(SheetData& sheet, const Rect& area);
// Values, formulas, formats and merged areas go.
void ClearAll(SheetData& sheet, const Rect& area);

// Changes the format of every cell of `area` by change(Style&). A whole sheet, whole rows
// and whole columns keep the format once at that level (mutation_formats.cpp).
void ChangeStyle(SheetData& sheet, const Rect& area, const std::function<void(Style&)>& change);
// One piece of a format change over several areas: its cells and what it does to them.
struct StylePiece {
    Rect area;
    const std::function<void(Style&)>* change;
};
// The pieces changed in order, as though one by one, but as one change: one journal entry and
// one CellsChanged over the rectangle that holds them all, so a range of thousands of areas
// costs one notification. Nothing happens without pieces.
void ChangeStyles(SheetData& sheet, const std::vector<StylePiece>& pieces);
// Every area of a multi-area range given the same change, as one change.
void ChangeStyle(SheetData& sheet, const std::vector<Rect>& areas,
                 const std::function<void(Style&)>& change);
// The format a cell shows: its own, else its row's, else its column's, else the sheet's.
const Style& EffectiveStyle(const SheetData& sheet, int row, int column);
// The number of that format in the workbook's StyleTable.
uint32_t EffectiveStyleId(const SheetData& sheet, int row, int column);
// The number of the format a cell without a format of its own shows.
uint32_t InheritedStyleId(const SheetData& sheet, int row, int column);

// Re-numbers every format the sheet refers to from `from` into its own workbook's table, after
// the sheet has moved to another workbook.
void RebindStyles(SheetData& sheet, const StyleTable& from);
// Error 1004 when `area` covers part of an array formula's block; blocks that lie wholly
// inside `area` are forgotten, as their cells are about to be overwritten or cleared.
void CheckArrayBlockParts(SheetData& sheet, const Rect& area);
inline void CheckArrayBlocks(SheetData& sheet, const Rect& area) {
    if (!sheet.arrayBlocks.empty()) CheckArrayBlockParts(sheet, area);
}

}  // namespace host::mutate
