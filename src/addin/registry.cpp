// The one place where each menu entry is declared with the command it runs.

#include "addin/registry.h"

#include <array>

#include "addin/frm_about2.h"
#include "editing/dingwei.h"
#include "editing/insert_row.h"
#include "editing/invert_selection.h"
#include "editing/pay_slips.h"
#include "highlight/beijing.h"
#include "highlight/selection_highlight.h"
#include "navigation/batch_protection.h"
#include "navigation/batch_sheets.h"
#include "navigation/file_directory.h"
#include "navigation/sheet_directory.h"
#include "transforms/amount_commands.h"
#include "transforms/calendar.h"
#include "transforms/duplicate_commands.h"
#include "transforms/fill_sequences.h"
#include "transforms/merge_commands.h"
#include "transforms/unique_values.h"

namespace addin {
namespace {

using tool::OpenForm;
constexpr const char* kShared = kSharedPendingKey.data();

constexpr std::array<ToolEntry, 29> kEntries = {{
    {"工作表目录(con&Tents)", "mulu", 36, false, "建立工作表目录", navigation::BuildSheetDirectory},
    {"建立文件目录(&Contents)", "mulus", 5, false, nullptr, navigation::BuildFileDirectory},
    {"隔N行插入M行(&Insert)", "InsertRows", 484, false, nullptr, OpenForm<editing::InsertRow>},
    {"区域定位工具(&Loction)", "Dingweis", 482, false, nullptr, OpenForm<editing::Dingwei>},
    {"选区背景着色(&BackDrop)", "Beijings", 25, false, nullptr, OpenForm<highlight::Beijing>},
    {"小写转大写(&Apitalization)", "Da", 2, false, nullptr, transforms::AmountToUppercase},
    {"大写转小写(&Lowercase)", "Xiao", 2, false, nullptr, transforms::UppercaseToAmount},
    {"批量新建或复制工作表(&NewSheet)", "newshts", 53, false, nullptr, OpenForm<navigation::NEWSHTSS>},
    {"批量加解密(&Password)", "mimas", 225, false, nullptr, OpenForm<navigation::密码>},
    {"删除工资条(&Del)", "delgong", 40, false, nullptr, editing::DeletePaySlips},
    {"反向选择(&Opposite)", "fanxiangs", 37, true, nullptr, editing::InvertSelection},
    {"返回首页(&Return)", "返回首页", 444, false, nullptr, navigation::ReturnToFirstSheet,
     MenuPlace::CellMenu},
    {"生成千年日历(&Calendar)", "日历", 221, false, nullptr, transforms::BuildCalendar},
    {"更合理的合并居中(&Merge)", "合并同行数据", 300, false, nullptr, transforms::MergeRowData},
    {"可还原的合并居中(&Restore)", "可还原的合并居中", 798, false, nullptr, transforms::RestorableMerge},
    {"提取选区唯一值(&Only)", "提取选区重复值", 277, false, nullptr, transforms::ExtractUniqueValues},
    {"清除列中重复值(C&lear)", "清除列中重复值", 232, false, nullptr, transforms::ClearColumnDuplicates},
    {"标示重复值(&Identify)", "标示重复值", 279, false, nullptr, transforms::MarkDuplicates},
    {"生成百家姓与字母序列(S&pace)", "序列", 263, false, nullptr, transforms::FillSequences},
    {"_______________分割线____________________", nullptr, 0, false, nullptr, nullptr},
    {"根据工资计算钞票面额张数(&Money)", kShared, 17, true, nullptr, nullptr},
    {"批量导入图片(&JpgToCell)", kShared, 266, false, nullptr, nullptr},
    {"工作簿折分(&WorkbookUnuo)", kShared, 264, false, nullptr, nullptr},
    {"工作表折分(&SheetUndo)", kShared, 142, false, nullptr, nullptr},
    {"合并工作簿(表)(&Merge)", kShared, 418, false, nullptr, nullptr},
    {"生成工资条(&Wages)", kShared, 38, false, nullptr, nullptr},
    {"控制某列不能重复(&Onlys)", kShared, 288, false, nullptr, nullptr},
    {"删除空白行(S&pace)", kShared, 732, false, nullptr, nullptr},
    {"关于本工具(&About)", "frmAbouts", 48, true, nullptr, OpenForm<frmAbout2>},
}};

}  // namespace

std::span<const ToolEntry> ToolEntries() { return kEntries; }

const SelectionChangeHandler kSelectionChangeHandler = highlight::xlApp2_SheetSelectionChange;

std::string PlainCaption(const std::string& caption) {
    auto open = caption.rfind('(');
    if (open != std::string::npos && caption.back() == ')' &&
        caption.find('&', open) != std::string::npos)
        return caption.substr(0, open);
    std::string out;
    for (char c : caption)
        if (c != '&') out += c;
    return out;
}

void ToolNotAvailableYet(tool::ToolContext& ctx, const std::string& caption) {
    ctx.prompts.MsgBox("“" + PlainCaption(caption) + "”功能暂未提供，敬请期待。",
                       ui::vbInformation, tool::kMessageTitle);
}

}  // namespace addin
