#pragma once
// The registration table: one row per entry of Zestra's menu, in menu order, from which both
// the menu (caption, key, face id, group line, tooltip) and the dispatch (key to command) are
// made, so a key is written once and a menu entry cannot lose its command. A tool plugs in by
// naming its command in its row of registry.cpp; a row whose command is still nullptr answers
// with the "not available yet" message.

#include <span>
#include <string>
#include <string_view>

#include "host/range.h"
#include "host/worksheet.h"
#include "tool/context.h"

namespace addin {

enum class MenuPlace { Popup, CellMenu };

struct ToolEntry {
    const char* caption;
    const char* key;  // the OnAction text, compared exactly; nullptr for the divider
    int faceId;
    bool beginGroup;
    const char* tooltip;   // nullptr: none
    tool::Command command; // nullptr: the tool is not available yet
    MenuPlace place = MenuPlace::Popup;
};

// Every entry in the order the menu builds them: the popup's 28 entries with the cell-menu
// entry right after the eleventh, so the sinks are made in that order too.
std::span<const ToolEntry> ToolEntries();

// The one action key of the eight entries that are planned but not built.
inline constexpr std::string_view kSharedPendingKey = "敬请期待";

// The selection highlight: called on every selection change while connected.
using SelectionChangeHandler = void (*)(tool::ToolContext& ctx, host::Worksheet sh,
                                        host::Range target);
extern const SelectionChangeHandler kSelectionChangeHandler;

// The information message for a menu entry whose tool is not available yet; `caption` is the
// entry's menu caption.
void ToolNotAvailableYet(tool::ToolContext& ctx, const std::string& caption);
// "工作表目录(con&Tents)" -> "工作表目录": the caption without its accelerator part.
std::string PlainCaption(const std::string& caption);

}  // namespace addin
