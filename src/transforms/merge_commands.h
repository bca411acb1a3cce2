#pragma once
// The two merges of the menu. "合并同行数据" (更合理的合并居中) joins the values of a range into
// one text and merges the range into one centred text cell holding it. "可还原的合并居中" gives a
// range the look of one merged, centred cell while each of its cells keeps its own value, so that
// unmerging brings every value back.

#include <string_view>

namespace tool {
struct ToolContext;
}

namespace transforms {

inline constexpr std::string_view kSheetProtected = "工作表已保护,本程序拒绝执行！";
inline constexpr std::string_view kPickCells = "请选择单元格！";
inline constexpr std::string_view kSeparatorPrompt =
    "请输入合并多行数据时需要使用的分隔符，可以保持空白。";
inline constexpr std::string_view kSeparatorTitle = "确定分隔符";
inline constexpr std::string_view kOneAreaOnly =
    "不能对多重选定区域使用此命令，请只选择一个连续区域！";
// A cell holds at most this many characters.
inline constexpr long long kCellCharacters = 32767;

// Joins the cells row by row: the separator the person types between the cells of a row, a line
// feed between rows, each value as its plain text whatever its format. A protected sheet, a
// selection that is no range or has several areas, Cancel on the separator, an error value in
// the range and a text longer than a cell holds all end the command before anything changes.
void MergeRowData(tool::ToolContext& ctx);

// Builds the merged, centred format on a scratch copy of the range and pastes only the formats
// back; then draws every border of the range continuous. The scratch sheet is deleted and the
// home sheet active again however the command ends.
void RestorableMerge(tool::ToolContext& ctx);

}  // namespace transforms
