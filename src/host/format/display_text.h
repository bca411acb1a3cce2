#pragma once
// The text a cell shows.

#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace host {

struct SheetData;
struct Cell;

// The displayed text of one cell of a sheet.
std::string DisplayText(const SheetData& sheet, int row, int column);
// The same for a cell already found at row, column, once the sheet's results are settled
// (calc::Settle): a text that shows as it stands is a view of the cell itself (valid while
// the cell is unchanged), any other text is built in `scratch`. For walks over many cells
// that only measure or compare what they show.
std::string_view DisplayTextView(const SheetData& sheet, int row, int column, const Cell& cell,
                                 std::string& scratch);
// Whether a text under the number format `code` shows as it stands (General or "@").
bool TextShowsAsItStands(std::string_view code);
// A value's text in the General format.
std::string GeneralText(const runtime::Variant& value);

}  // namespace host
