#pragma once
// The two duplicate tools of the menu, over one selected column: "清除列中重复值" clears every
// value that repeats one above it, "标示重复值" marks it with a red dashed diagonal. The first
// occurrence of each value always stays as it is; repeats follow transforms/repeat_values.h.

#include <string_view>

namespace tool {
struct ToolContext;
}

namespace transforms {

inline constexpr std::string_view kPickLargerRange = "请选择一个较大区域！";
inline constexpr std::string_view kOneColumnOnly = "只对单列数据进行操作！";
inline constexpr std::string_view kMergedInColumn =
    "所选列中有合并单元格，请先取消合并再清除重复值！";
inline constexpr std::string_view kMarkedMessage =
    "\r"
    "╭⌒╮⌒╮          ︸ ︷  ﹀ ︿     \n"
    "╱◥██◣ Home      ﹀ ︷    ︸       \n"
    "|田|田 田|﹏﹏﹏﹏﹏﹏﹏﹏﹏﹏﹏﹏   \n"
    "╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬ \r"
    "_____________________________________\r\r"
    "选区中划红色斜线的单元格是重复值，\n"
    "第一次出现的数据不会用红色标识！";

// The work column is the selection's column within the used range, every row of it. Clears
// the contents of the repeats only, in one operation, so formulas and every other cell stay
// as they were; a merged area in the column is refused before anything changes. Selects the
// column's first cell; shows nothing.
void ClearColumnDuplicates(tool::ToolContext& ctx);

// Removes its own earlier marks from the work column, then marks every repeat with a red dashed
// medium diagonal-down line; other borders stay. Selects the column's first cell and says what
// the marks mean.
void MarkDuplicates(tool::ToolContext& ctx);

}  // namespace transforms
