#include <optional>
#include <string>

#include "tool/context.h"
#include "host/application.h"
#include "host/worksheet_function.h"
#include "runtime/numeric.h"
#include "transforms/amount_commands.h"
#include "transforms/amount_words.h"
#include "ui/ui.h"

namespace transforms {

namespace {

constexpr const char* kRefusal = "不要选择非数字区及空白区。";

const std::string& ClosingMessage() {
    static const std::string text = std::string("小写金额转换大写完毕！") + "\n" +
                                    "如果需要验算或者返回小写数字可以使用工具——大写转小写。" + "\n" +
                                    "提示：必须标准的大写形式才能使用“大写转小写”工具。" +
                                    "如“壹拾万”不能写成“拾萬”或者“拾万”；" + "\n" +
                                    "“元”不能写成“圆”；“角”不能写成“毛”；“整”不能写成“正”等等，否则无法转换成功！";
    return text;
}

// A number, or a text that reads as one. Logical values pass the host's numeric test but are
// not amounts (FALSE would become 零元整 and TRUE 负壹元整), and the empty cell passes it too.
bool IsAmount(const runtime::Variant& v) {
    return !v.IsEmpty() && !v.IsBoolean() && runtime::IsNumeric(v);
}

// The written amount, or nothing when it cannot be written to the fen.
std::optional<std::string> WrittenAmount(const host::Application& app, double value) {
    // The whole yuan go through a format of their own: General would stop at 11 characters
    // and lose fen or switch to an exponent.
    static const std::string yuanFormat = "[DBnum2]0";
    if (value == 0) return std::string(kZeroAmount);
    const std::optional<AmountParts> parts = SplitAmount(value);
    if (!parts) return std::nullopt;
    if (parts->IsZero()) return std::string(kZeroAmount);
    const std::string yuanWords =
        app.WorksheetFunction().Text(runtime::Variant(parts->yuan), yuanFormat);
    return UppercaseFromHostText(HostAmountText(*parts, yuanWords));
}

}  // namespace

void AmountToUppercase(host::Application& app, ui::Ui& ui) {
    const host::Range selection = app.Selection();
    if (!IsAmount(selection.Cells(1).Value())) {
        ui.MsgBox(kRefusal, ui::vbInformation, tool::kMessageTitle);
        return;
    }
    // Amounts beyond the 15 significant digits a cell holds stay as they are; the closing
    // message says how many and where the first one is, so nobody takes them for converted.
    long long tooLong = 0;
    std::string firstTooLong;
    for (host::Range cell : selection) {
        const runtime::Variant value = cell.Value();
        if (!IsAmount(value)) continue;
        if (std::optional<std::string> written = WrittenAmount(app, runtime::CDbl(value))) {
            cell.SetValue(std::move(*written));
        } else if (++tooLong == 1) {
            firstTooLong = cell.Address();
        }
    }
    selection.EntireColumn().AutoFit();
    std::string message = ClosingMessage();
    if (tooLong > 0)
        message += "\n另有 " + std::to_string(tooLong) + " 个单元格超过15位有效数字，未转换（第一个：" +
                   firstTooLong + "）。";
    ui.MsgBox(message, ui::vbInformation, tool::kMessageTitle);
}

void AmountToUppercase(tool::ToolContext& ctx) { AmountToUppercase(ctx.app, ctx.ui); }

}  // namespace transforms
