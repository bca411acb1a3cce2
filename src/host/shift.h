#pragma once
// A structural edit of a sheet as everything attached to cells sees it: the cells of
// `removed` go away, then the cells of `moved` shift by (rows, columns). Row and column
// insertions and deletions are told to formulas, names, merges and links as a list of these.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry.h"

namespace host {

// Where each line (row or column) goes: an insertion of `count` lines before line `at`,
// or the deletion of runs of lines (sorted, disjoint), all numbered as before the edit.
class LineMapping {
public:
    static LineMapping Insertion(int at, int count, int lastLine);
    static LineMapping Deletion(std::vector<std::pair<int, int>> runs);

    // The line's new number; nothing when it is deleted or pushed off the grid.
    std::optional<int> Map(int line) const;
    // A span a..b afterwards: grown by lines inserted inside it, shrunk by lines deleted
    // from it; nothing when none of it is left.
    std::optional<std::pair<int, int>> MapSpan(int a, int b) const;

    bool IsInsertion() const noexcept { return runs_.empty(); }
    int At() const noexcept { return at_; }
    int Count() const noexcept { return count_; }
    const std::vector<std::pair<int, int>>& Runs() const noexcept { return runs_; }

private:
    // The run holding the line, if any.
    const std::pair<int, int>* RunOf(int line) const;

    int at_ = 0, count_ = 0, lastLine_ = 0;
    std::vector<std::pair<int, int>> runs_;
    std::vector<int> deletedBefore_;  // lines deleted by the runs before run k
};

// What Range.Insert and Range.Delete raise on Application::CellsShifted, after every cell,
// format, merged area, link, name and conditional format has already moved:
// - an insertion of n rows before row `at` within columns c1..c2 (c1 = 1, c2 = 256 for entire
//   rows): one shift, removed = rows 65537-n..65536 x c1..c2 (what is pushed off; only
//   formats can be there, values there make the insertion fail with 1004), moved = rows
//   at..65536-n x c1..c2, rows = +n. Several areas of entire rows raise one shift per area,
//   the lowest first, each in the numbering left by the shifts before it. Columns alike.
// - a deletion of one run of rows: one shift, removed = the run's rows x c1..c2, moved = the
//   rows below it x c1..c2, rows = -(run length). Columns alike, with `columns`.
// - a deletion of several runs of entire rows in one call: one shift that carries the runs
//   in `deletion` (numbered as before the call); removed = the first run's first row to the
//   last run's last row, moved = the rows from the first run down, rows = -(rows deleted).
//   Each surviving row moves up by the rows deleted above it. Columns alike.
// A handler applies the shifts one after another, in the order raised; where it keeps cell
// positions it maps them with MoveCell.
struct CellShift {
    std::optional<Rect> removed;  // deleted cells (a deletion), or cells pushed off the grid
    Rect moved;                   // the cells that shift
    int rows = 0;                 // + down, - up
    int columns = 0;              // + right, - left
    std::shared_ptr<const LineMapping> deletion = nullptr;  // several runs deleted at once
};

// Where the cell at (row, column) goes; nothing when it is deleted or pushed off the grid.
std::optional<std::pair<int, int>> MoveCell(const CellShift& shift, int row, int column);

}  // namespace host
