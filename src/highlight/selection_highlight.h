#pragma once
// The selection highlight: while it is switched on, every selection change colours the
// visible part of the selected rows and/or columns with one always-true conditional format
// per band, so the cells' own formats are never touched. The painted areas are remembered as
// three hidden workbook names, so the next change finds and clears them, on whichever sheet
// of the workbook they lie.
//
// Includes host, runtime and the tool context; nothing of the add-in.

#include <optional>
#include <string>

#include "host/range.h"
#include "host/worksheet.h"

namespace tool {
struct ToolContext;
}

namespace highlight {

// Where the two settings live.
inline constexpr const char* kAppName = "MyApp";
inline constexpr const char* kSection = "Startup";
inline constexpr const char* kModeKey = "HL";
inline constexpr const char* kColorKey = "Color";
inline constexpr int kDefaultMode = 2;    // the row band
inline constexpr int kDefaultColor = 24;  // 靛蓝

// The tag the highlight's own conditions carry in the host, so that clearing removes those
// and never a condition of the person's.
inline constexpr const char* kConditionOwner = "selection highlight";

// A stored setting read as a number; nothing when it is missing or not a number, so that
// the caller falls back to its default.
std::optional<double> StoredNumber(const tool::ToolContext& ctx, const char* key);

// Removes the highlight's conditions from the range that `name` refers to, found by
// evaluating the name on `sheet` (so a name pointing to another sheet is cleared there).
// Raises when the name is missing or refers to no range.
void ClearNamed(const host::Worksheet& sheet, const char* name);

// The handler of every selection change: repaints the highlight of the active sheet of the
// active workbook. `sh` is not used; `Target` is the new selection.
void xlApp2_SheetSelectionChange(tool::ToolContext& ctx, host::Worksheet sh, host::Range Target);

}  // namespace highlight
