#include "editing/pay_slips.h"

#include <algorithm>
#include <optional>
#include <string>

#include "host/application.h"
#include "runtime/error.h"
#include "runtime/numeric.h"
#include "runtime/rounding.h"
#include "tool/context.h"

namespace editing {

namespace {

constexpr const char* kPrompt = "请根据工资条头行数输入数据-----只能是自然数！";
constexpr const char* kPromptTitle = "确认行数";
constexpr const char* kRetry = "输入行数必须是自然数！！\n是否重新指定？";
constexpr const char* kRetryTitle = "错误";
constexpr const char* kRefused = "工作表拒绝删除这些行，工资条未作改动：";

// The answer as a number of header rows: a number, rounded with ties to even, that leaves a
// slip's first block on the sheet. Anything else is no natural number.
std::optional<int> HeaderRows(const std::string& answer, int sheetRows) {
    double number = 0;
    if (runtime::ParseNumberText(answer, number) != runtime::NumberParse::Ok) return std::nullopt;
    const double h = runtime::RoundHalfEven(number);
    if (h < 0 || 2 * h + 2 > sheetRows) return std::nullopt;
    return int(h);
}

std::optional<int> AskHeaderRows(tool::ToolContext& ctx, int sheetRows) {
    for (;;) {
        if (auto h = HeaderRows(ctx.prompts.InputBox(kPrompt, kPromptTitle, "1"), sheetRows))
            return h;
        if (ctx.prompts.MsgBox(kRetry, ui::vbYesNo + ui::vbInformation, kRetryTitle) != ui::vbYes)
            return std::nullopt;
    }
}

// Screen updating off and calculation manual while the rows go; on every way out screen
// updating is on again and the calculation mode is the one found.
class QuietHost {
public:
    explicit QuietHost(host::Application& app) : app_(app), calculation_(app.Calculation()) {
        app_.SetScreenUpdating(false);
        app_.SetCalculation(host::xlCalculationManual);
    }
    ~QuietHost() {
        runtime::TryStep([&] { app_.SetCalculation(calculation_); });
        runtime::TryStep([&] { app_.SetScreenUpdating(true); });
    }
    QuietHost(const QuietHost&) = delete;
    QuietHost& operator=(const QuietHost&) = delete;

private:
    host::Application& app_;
    int calculation_;
};

// Every block that starts within the data: the separator of slip j and the header rows of
// slip j + 1, H + 1 whole rows from row j(H + 2), as one range; nothing when none does.
std::optional<host::Range> Blocks(host::Application& app, int h, int lastRow, int sheetRows) {
    std::optional<host::Range> blocks;
    for (int i = h + 2; i <= lastRow; i += h + 2) {
        const int last = std::min(i + h, sheetRows);
        host::Range rows = app.Range(std::to_string(i) + ":" + std::to_string(last));
        blocks = blocks ? app.Union(*blocks, rows) : rows;
    }
    return blocks;
}

}  // namespace

void DeletePaySlips(tool::ToolContext& ctx) {
    host::Application& app = ctx.app;
    host::Range columnB = app.Range("B:B");
    const int sheetRows = int(columnB.Cells().Count());
    const auto h = AskHeaderRows(ctx, sheetRows);
    if (!h) return;

    QuietHost quiet(app);
    const int lastRow = columnB.Cells(sheetRows, 1).End(host::xlUp).Row();
    const auto blocks = Blocks(app, *h, lastRow, sheetRows);
    if (!blocks) return;
    blocks->Select();
    try {
        app.Selection().Delete(host::xlShiftUp);
    } catch (const runtime::Error& e) {
        ctx.prompts.MsgBox(kRefused + e.Description(), ui::vbExclamation, tool::kMessageTitle);
    }
}

}  // namespace editing
