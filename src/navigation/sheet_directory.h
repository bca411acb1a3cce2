#pragma once
// The worksheet directory: a sheet "工作表目录" at the front of the active workbook that lists
// every other sheet with a running number and a link to it, and the jump back to it.

namespace tool {
struct ToolContext;
}

namespace navigation {

// The name of the directory sheet; it is found again by this name on every run.
inline constexpr const char* kDirectorySheetName = "工作表目录";
// Shown, and nothing changed, when the directory sheet is protected.
inline constexpr const char* kProtectedDirectoryMessage = "工作表目录受保护，目录未能更新。";

// Creates or refreshes the directory in the active workbook of the connected host. Every step that
// fails is skipped, so screen updating is always on again when it returns.
void BuildSheetDirectory(tool::ToolContext& ctx);

// Activates the first sheet of the active workbook: the directory once it exists.
void ReturnToFirstSheet(tool::ToolContext& ctx);

}  // namespace navigation
