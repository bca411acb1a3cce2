#include "transforms/fill_sequences.h"

#include <string>

#include "host/application.h"
#include "runtime/error.h"
#include "tool/context.h"
#include "transforms/sequence_lists.h"
#include "ui/ui.h"

namespace transforms {

using runtime::TryStep;

void FillSequences(tool::ToolContext& ctx) {
    host::Application* app = &ctx.app;
    TryStep([&] { app->SetScreenUpdating(false); });
    TryStep([&] { app->AddCustomList(SurnameList()); });
    TryStep([&] { app->AddCustomList(ColumnLetterList()); });
    TryStep([&] { app->SetScreenUpdating(true); });
    const std::string message =
        "填充完毕！\n"
        "1.本工具收录了477个姓氏。\n"
        "以后您不仅可以输入省力，还可以将职工姓名以百家姓顺序排序啦。\n"
        "2.Excel本身没有 ABCDE 的序列，即输入字母 A 后无法用鼠标向下拖出 BCD。\n"
        "本工具可以生成A到IV的序列，使你可以一拉到底。";
    TryStep([&] { ctx.prompts.MsgBox(message, ui::vbInformation, "填充字母"); });
}

}  // namespace transforms
