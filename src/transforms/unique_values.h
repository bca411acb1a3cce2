#pragma once
// "提取选区唯一值" (key "提取选区重复值"): the selection's contents replaced by the list of its
// distinct values, each once in the order of its first occurrence, as one column from the
// selection's first cell.

#include <string_view>

namespace tool {
struct ToolContext;
}

namespace transforms {

inline constexpr std::string_view kPickUniqueRange = "请选择要去重复值的区域，再点此按钮。";
inline constexpr std::string_view kReadingOrderQuestion =
    "先列后行点击“是（Y）”\n先行后列点击“否（N）”";
inline constexpr std::string_view kReadingOrderTitle = "取值顺序";

// Values are the same only when they are of the same kind and equal: texts exactly (letter case
// counts), numbers by value, a date never equal to the number of its serial nor TRUE to 1; each
// distinct error value counts once; empty cells and empty texts count for nothing. A list that
// would run past the last row, or over a filled cell outside the selection, is refused before
// anything is cleared. Failing steps are skipped, so screen updating always comes back on.
void ExtractUniqueValues(tool::ToolContext& ctx);

}  // namespace transforms
