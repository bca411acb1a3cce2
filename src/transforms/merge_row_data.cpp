#include <optional>
#include <string>

#include "host/application.h"
#include "host/format_constants.h"
#include "runtime/counters.h"
#include "runtime/numeric.h"
#include "runtime/text.h"
#include "runtime/variant.h"
#include "tool/context.h"
#include "transforms/host_switches.h"
#include "transforms/merge_commands.h"
#include "ui/ui.h"

namespace transforms {

namespace {

void Tell(tool::ToolContext& ctx, const std::string& text, int buttons = ui::vbInformation) {
    ctx.prompts.MsgBox(text, buttons, tool::kMessageTitle);
}

// The first cell holding an error value, row by row; nothing when there is none.
std::optional<host::Range> FirstError(const host::Range& range) {
    for (host::Range cell : range)
        if (cell.Value().IsError()) return cell;
    return std::nullopt;
}

// The cells row by row: the separator inside a row, a line feed after each row, the last one
// left off.
std::string Joined(const host::Range& range, const std::string& separator) {
    const runtime::Integer n = range.Count();  // the command's counters are 16 bits wide
    const runtime::Integer columns = range.Columns().Count();
    std::string text;
    for (runtime::Integer i = 1; i <= n; ++i) {
        text += runtime::CStr(range.Cells(i.Value()).Value());
        text += i.Value() % columns.Value() == 0 ? std::string("\n") : separator;
    }
    text.pop_back();
    return text;
}

}  // namespace

void MergeRowData(tool::ToolContext& ctx) {
    if (ctx.app.ActiveSheet().ProtectContents()) {
        Tell(ctx, std::string(kSheetProtected));
        return;
    }
    ScreenUpdatingOff screen(ctx.app);
    AlertsOff alerts(ctx.app);
    if (ctx.app.SelectionTypeName() != "Range") {
        Tell(ctx, std::string(kPickCells), ui::vbOKCancel | ui::vbInformation);
        return;
    }
    host::Range selection = ctx.app.Selection();
    if (selection.AreaCount() > 1) {
        Tell(ctx, std::string(kOneAreaOnly));
        return;
    }
    if (const auto bad = FirstError(selection)) {
        Tell(ctx, "单元格 " + bad->Address(false, false) + " 是错误值 " + bad->Text() +
                      "，无法合并为文本，请先改正它！");
        return;
    }
    const std::optional<std::string> separator =
        ctx.prompts.InputBoxText(std::string(kSeparatorPrompt), std::string(kSeparatorTitle), "");
    if (!separator) return;
    const std::string text = Joined(selection, *separator);
    if (runtime::Len(text) > kCellCharacters) {
        Tell(ctx, "合并后的文本有 " + std::to_string(runtime::Len(text)) +
                      " 个字符，超过一个单元格能容纳的 " + std::to_string(kCellCharacters) +
                      " 个字符，本程序拒绝执行！");
        return;
    }
    selection.SetMergeCells(true);
    selection.SetHorizontalAlignment(host::xlCenter);
    selection.SetVerticalAlignment(host::xlCenter);
    selection.SetNumberFormatLocal("@");
    selection.SetValue(text);
}

}  // namespace transforms
