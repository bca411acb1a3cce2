#pragma once
// A1 addresses: the one parser for every address a tool or a script writes, and the one
// formatter for Range.Address.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/geometry.h"

namespace host {

// "A" for 1, "IV" for 256.
std::string ColumnLetters(int column);
// 1 for "a" or "A", 0 when the text is not a column of the grid.
int ColumnNumber(std::string_view letters);

struct ParsedAddress {
    std::optional<std::string> sheet;  // from 'Sheet name'!A1 or Sheet1!A1, quotes undone
    std::vector<Rect> areas;           // in the order written
};

// Parses A1, $A$1, A1:B2, 1:1, 4:6, a:a, D:E, 'My sheet'!A1, Sheet1!A1:B2 and several areas
// joined by commas ("A1:B2,D4"). Letter case is ignored. Returns nothing for a bad address.
std::optional<ParsedAddress> ParseAddress(std::string_view text);
// One area with no sheet ("A1", "$B2:C9", "3:4"); nothing for anything else, valid or not.
std::optional<Rect> ParsePlainArea(std::string_view text);

// $A$1, $A$1:$B$2, $1:$3 for whole rows, $A:$B for whole columns; the flags drop the "$".
std::string FormatArea(const Rect& area, bool rowAbsolute = true, bool columnAbsolute = true);

// The sheet name as it stands before "!" in a reference: quoted when it holds anything but
// letters, digits and underscores (or looks like a cell), with apostrophes doubled.
std::string QuoteSheetName(std::string_view name);

}  // namespace host
