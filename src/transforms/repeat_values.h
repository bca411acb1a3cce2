#pragma once
// When a value in a column repeats one above it, for the two duplicate tools: two cells hold
// the same value when COUNTIF would count them equal as plain values, while a cell's text is
// never read as a pattern or a condition.
//
// - Empty cells (and cells that show the empty text) are never repeats, and 0 does not repeat
//   an empty cell.
// - Letter case is folded as COUNTIF folds it: "abc" repeats "ABC".
// - A text reads as a number exactly where COUNTIF's "=" reads it so: "12" and " 12" repeat
//   the number 12, "50%" repeats 0.5.
// - A text of 16 or more digits (an ID number) is compared as a text: it never equals a
//   number, and two IDs that differ after their 15th digit are not repeats.
// - "a*", "?" and ">5" are plain texts: only their equals are repeats.
// - TRUE does not equal the text "TRUE"; equal error values are repeats.

#include <vector>

#include "host/range.h"
#include "runtime/variant.h"

namespace runtime {
class Clock;
}

namespace transforms {

// The positions (from 0) of the values that repeat an earlier one, in order; one pass with
// one hash look-up per value.
// Month-and-day texts read as dates of the year of `clock`, as the host reads them.
std::vector<int> RepeatPositions(const std::vector<runtime::Variant>& values,
                                 const runtime::Clock& clock);

// The same over the stored cells of one column (Range::ReadStoredValues), read in place;
// positions count from `firstRow`, and the rows between the cells are empty.
std::vector<int> RepeatPositions(const std::vector<host::Range::StoredValue>& cells, int firstRow,
                                 const runtime::Clock& clock);

}  // namespace transforms
