#pragma once
// The tool menu, made from the registration table: the popup "Zestra2.0(&B)" on the worksheet menu bar and the entry
// "返回首页(&Return)" on the cell shortcut menu, with one sink per entry that has a key.

namespace addin {

inline constexpr const char* kPopupCaption = "Zestra2.0(&B)";
inline constexpr const char* kPopupTag = "AAAA";
inline constexpr const char* kOldPopupCaption = "Zestra(&B)";

// Removes an earlier menu, then builds the popup, its entries, the cell-menu entry and
// ButtonSinks. Every failing step is skipped.
void BuildToolMenu() noexcept;
// Deletes every control tagged "AAAA" from the worksheet menu bar and our entry from the
// cell menu, and releases ButtonSinks and the working sink. Every failing step is skipped.
void RemoveToolMenu() noexcept;

}  // namespace addin
