#pragma once
// The conditional cell locator's rules and its walk: how a cell value stands against a number
// or a pattern, and the gathering of the cells that pass into one multi-area range.
// Includes host and runtime only; the dialog (dingwei.h) reads its controls and calls these.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/application.h"
#include "host/cell_value.h"
#include "host/range.h"
#include "host/worksheet.h"
#include "runtime/variant.h"

namespace editing {

enum class Comparison { Less, Greater, Equal, NotEqual };

// A cell value against the number t: -1, 0 or 1. Empty counts as 0, a logical as -1 or 0, a
// date as its serial, and any text, also one that reads as a number, as greater than every
// number (and so unequal to it). Nothing for an error value, which meets no condition.
std::optional<int> CompareWithNumber(const runtime::Variant& v, double t);

// The test every numeric condition adds: the value is not the empty text and passes the
// numeric test. So empty cells, dates and texts that are no number are never found.
bool ReadsAsNumber(const runtime::Variant& v);

// `v op t` under the rules above, for a value that reads as a number.
bool MeetsComparison(const runtime::Variant& v, Comparison op, double t);
// lo <= v <= hi (inside) or v <= lo or v >= hi (outside); either bound belongs to both.
bool MeetsBounds(const runtime::Variant& v, double lo, double hi, bool inside);

// A cell as the walk reads it from the host, no Variant built unless a rule needs one: the
// stored value (none for an empty cell) and whether the host reads it as a date.
struct CellRead {
    const host::CellValue* value = nullptr;
    bool date = false;
    runtime::Variant Value() const;  // as Range.Value gives it
};
// The same rules for a cell read so; a plain number is compared without a Variant.
inline bool MeetsComparison(const CellRead& cell, Comparison op, double t);
bool MeetsBounds(const CellRead& cell, double lo, double hi, bool inside);
bool MeetsPattern(const CellRead& cell, std::string_view pattern, bool negate);

// A value as the pattern search reads it: a number as its plain decimal text, an empty cell as
// the empty text, an error value as the text the cell shows (#N/A).
std::string PatternText(const runtime::Variant& v);
// Like under binary comparison; `negate` for the "<>" operator.
bool MeetsPattern(const runtime::Variant& v, std::string_view pattern, bool negate);

// Whether some cell of `area`'s areas holds a value (what CountA > 0 says), read a block at a
// time and stopping at the first.
bool HoldsAnyValue(const host::Range& area);

// Walks every cell of `area` once, area by area and row by row, and gathers the cells whose
// value passes `test` (taking a CellRead, or a Variant): the first one found becomes the match
// set and each later one is added as by one Union. Nothing when no cell passes.
template <class Test>
std::optional<host::Range> GatherCells(host::Application& app, const host::Range& area,
                                       Test&& test);

// --- implementation

namespace detail {
// Values are read a block of rows at a time, about this many cells, so that a whole-sheet
// area never holds the sheet's values at once.
inline constexpr int kCellsPerRead = 4096;

// The match set as a chain of Unions of single cells would build it. While each cell comes
// after every area so far in row order (always so within one area) it cannot overlap them,
// and Union would only join it to the last area or start a new one: that is done here on a
// plain list, and the range is made once at the end. A cell that may overlap goes through
// Union itself, as does everything after it.
class CellGathering {
  public:
    CellGathering(host::Application& app, const host::Range& area)
        : app_(app), sheet_(area.Sheet()) {}
    void Add(int row, int column) {
        if (ranged_) return AddByUnion(row, column);
        const host::Rect cell{row, column, row, column};
        if (!any_) {
            last_ = cell;
            any_ = true;
        } else if (row > bottomRow_ || (row == bottomRow_ && column > bottomColumn_)) {
            Join(cell);
        } else {
            ranged_ = Made();
            return AddByUnion(row, column);
        }
        if (row > bottomRow_) {
            bottomRow_ = row;
            bottomColumn_ = column;
        } else {
            bottomColumn_ = std::max(bottomColumn_, column);
        }
    }
    std::optional<host::Range> Result() {
        if (ranged_) return std::move(ranged_);
        if (!any_) return std::nullopt;
        return Made();
    }

  private:
    // Union's own rule: a cell continues the last area when it lengthens it by one row or
    // column, else it opens an area of its own.
    void Join(const host::Rect& b) {
        if (auto joined = host::JoinedRect(last_, b)) {
            last_ = *joined;
        } else {
            areas_.push_back(last_);
            last_ = b;
        }
    }
    host::Range Made() {
        areas_.push_back(last_);
        host::Range made(sheet_, areas_);
        areas_.clear();
        any_ = false;
        return made;
    }
    void AddByUnion(int row, int column) {
        host::Range cell(sheet_, host::Rect{row, column, row, column});
        ranged_ = app_.Union(*ranged_, cell);
    }

    host::Application& app_;
    std::shared_ptr<host::SheetData> sheet_;
    std::vector<host::Rect> areas_;  // all but the last
    host::Rect last_{};
    bool any_ = false;
    int bottomRow_ = 0, bottomColumn_ = 0;  // the lowest row reached, and how far right on it
    std::optional<host::Range> ranged_;     // once a cell went through Union
};

// Without a jump: a cell above or below at random would mispredict every other one.
inline int Sign(double x, double t) { return int(x > t) - int(x < t); }

template <class Test>
bool Passes(Test& test, const CellRead& cell) {
    if constexpr (std::is_invocable_r_v<bool, Test&, const CellRead&>)
        return test(cell);
    else
        return test(cell.Value());
}
}  // namespace detail

// Inline: the search calls it for every cell of the area.
inline bool MeetsComparison(const CellRead& cell, Comparison op, double t) {
    if (!cell.value || !cell.value->IsNumber() || cell.date)
        return MeetsComparison(cell.Value(), op, t);
    const int s = detail::Sign(cell.value->NumberUnchecked(), t);
    switch (op) {
        case Comparison::Less:
            return s < 0;
        case Comparison::Greater:
            return s > 0;
        case Comparison::Equal:
            return s == 0;
        case Comparison::NotEqual:
            return s != 0;
    }
    return false;
}

template <class Test>
std::optional<host::Range> GatherCells(host::Application& app, const host::Range& area,
                                       Test&& test) {
    const host::Worksheet sheet = area.Worksheet();
    detail::CellGathering found(app, area);
    // Cells that hold nothing all read alike: asked once.
    const bool emptyPasses = detail::Passes(test, CellRead{});
    std::vector<host::Range::StoredValue> stored;
    std::vector<uint32_t> passing;  // indices into stored
    for (int i = 0; i < area.AreaCount(); ++i) {
        const host::Rect a = area.Area(i);
        const int width = a.Width();
        const int rowsPerRead = std::max(1, detail::kCellsPerRead / width);
        for (int top = a.row1; top <= a.row2; top += rowsPerRead) {
            const int bottom = std::min(a.row2, top + rowsPerRead - 1);
            sheet.Range(sheet.Cells(top, a.column1), sheet.Cells(bottom, a.column2))
                .ReadStoredValues(stored);
            if (!emptyPasses) {
                // The passing cells are listed first without a jump on each outcome: cells
                // passing at random would mispredict one jump in two.
                passing.resize(stored.size());
                size_t n = 0;
                for (size_t k = 0; k < stored.size(); ++k) {
                    passing[n] = uint32_t(k);
                    n += detail::Passes(test, CellRead{stored[k].value, stored[k].date});
                }
                for (size_t k = 0; k < n; ++k)
                    found.Add(stored[passing[k]].row, stored[passing[k]].column);
                continue;
            }
            auto next = stored.begin();
            for (int r = top; r <= bottom; ++r) {
                for (int c = a.column1; c <= a.column2; ++c) {
                    if (next != stored.end() && next->row == r && next->column == c) {
                        const CellRead cell{next->value, next->date};
                        ++next;
                        if (!detail::Passes(test, cell)) continue;
                    }
                    found.Add(r, c);
                }
            }
        }
    }
    return found.Result();
}

}  // namespace editing
