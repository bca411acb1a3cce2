#pragma once
// The conditional cell locator's rules and its walk: how a cell value stands against a number
// or a pattern, and the gathering of the cells that pass into one multi-area range.
// Includes host and runtime only; the dialog (dingwei.h) reads its controls and calls these.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "host/application.h"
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

// A value as the pattern search reads it: a number as its plain decimal text, an empty cell as
// the empty text, an error value as the text the cell shows (#N/A).
std::string PatternText(const runtime::Variant& v);
// Like under binary comparison; `negate` for the "<>" operator.
bool MeetsPattern(const runtime::Variant& v, std::string_view pattern, bool negate);

// Walks every cell of `area` once, area by area and row by row, and gathers the cells whose
// value passes `test`: the first one found becomes the match set and each later one is added
// by one Union, which appends to the set in place. Nothing when no cell passes.
template <class Test>
std::optional<host::Range> GatherCells(host::Application& app, const host::Range& area,
                                       Test&& test);

// --- implementation

namespace detail {
// Values are read a block of rows at a time, about this many cells, so that a whole-sheet
// area never holds the sheet's values at once.
inline constexpr int kCellsPerRead = 4096;
}  // namespace detail

template <class Test>
std::optional<host::Range> GatherCells(host::Application& app, const host::Range& area,
                                       Test&& test) {
    const host::Worksheet sheet = area.Worksheet();
    const host::Range everyCell = sheet.Cells();  // made once: each match is one cell of it
    std::optional<host::Range> found;
    for (int i = 0; i < area.AreaCount(); ++i) {
        const host::Rect a = area.Area(i);
        const int width = a.Width();
        const int rowsPerRead = std::max(1, detail::kCellsPerRead / width);
        for (int top = a.row1; top <= a.row2; top += rowsPerRead) {
            const int bottom = std::min(a.row2, top + rowsPerRead - 1);
            const runtime::Variant block =
                sheet.Range(sheet.Cells(top, a.column1), sheet.Cells(bottom, a.column2)).Value();
            const runtime::Variant* values = &block;
            if (block.IsArray()) values = block.AsArray().Cells().data();
            for (int r = top; r <= bottom; ++r) {
                for (int c = a.column1; c <= a.column2; ++c, ++values) {
                    if (!test(*values)) continue;
                    host::Range cell = everyCell.Cells(r, c);
                    found = found ? app.Union(*found, cell) : std::move(cell);
                }
            }
        }
    }
    return found;
}

}  // namespace editing
