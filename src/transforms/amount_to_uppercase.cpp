#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tool/context.h"
#include "host/application.h"
#include "host/cell_value.h"
#include "host/worksheet_function.h"
#include "runtime/error.h"
#include "runtime/numeric.h"
#include "transforms/amount_cells.h"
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
std::optional<std::string> WrittenAmount(const host::Application& app, double value,
                                         std::string& hostText) {
    // The whole yuan go through a format of their own: General would stop at 11 characters
    // and lose fen or switch to an exponent.
    static const std::string yuanFormat = "[DBnum2]0";
    if (value == 0) return std::string(kZeroAmount);
    const std::optional<AmountParts> parts = SplitAmount(value);
    if (!parts) return std::nullopt;
    if (parts->IsZero()) return std::string(kZeroAmount);
    const std::string yuanWords =
        app.WorksheetFunction().Text(runtime::Variant(parts->yuan), yuanFormat);
    HostAmountText(*parts, yuanWords, hostText);
    return UppercaseFromHostText(hostText);
}

// Amounts beyond the 15 significant digits a cell holds stay as they are; the closing
// message says how many and where the first one is, so nobody takes them for converted.
struct TooLong {
    long long count = 0;
    std::string first;

    void Note(const host::Range& cell) {
        if (++count == 1) first = cell.Address();
    }
};

// One cell at a time, each read just before it is rewritten.
void ConvertCellByCell(host::Application& app, const host::Range& selection, TooLong& tooLong) {
    std::string hostText;
    for (host::Range cell : selection) {
        const runtime::Variant value = cell.Value();
        if (!IsAmount(value)) continue;
        if (std::optional<std::string> written = WrittenAmount(app, runtime::CDbl(value), hostText))
            cell.SetValue(std::move(*written));
        else
            tooLong.Note(cell);
    }
}

// Constants only: the area is read a row at a time, without a copy of the whole block, and its
// rewritten cells written back in runs.
void ConvertByRuns(host::Application& app, const host::Range& area, TooLong& tooLong) {
    struct Stored {
        int column;
        runtime::Variant value;
    };
    std::vector<host::Range::StoredValue> cells;
    std::vector<Stored> row;  // copied, as the writes below may move what the cells point to
    RunWriter writer(area);
    std::string hostText;
    const int rows = int(area.Rows().CountLarge());
    for (int r = 1; r <= rows; ++r) {
        area.Rows(r).ReadStoredValues(cells);
        row.clear();
        for (const host::Range::StoredValue& cell : cells)
            if (!cell.date) row.push_back({cell.column, *cell.value});  // a date is no amount
        const int sheetRow = area.Row() + r - 1;
        for (const Stored& cell : row) {
            if (!IsAmount(cell.value)) continue;
            std::optional<std::string> written =
                WrittenAmount(app, runtime::CDbl(cell.value), hostText);
            if (written)
                writer.Put(sheetRow, cell.column, std::move(*written));
            else
                tooLong.Note(area.Cells(r, cell.column - area.Column() + 1));
        }
    }
    writer.Flush();
}

}  // namespace

void AmountToUppercase(host::Application& app, ui::Ui& ui) {
    const host::Range selection = app.Selection();
    if (!IsAmount(selection.Cells(1).Value())) {
        ui.MsgBox(kRefusal, ui::vbInformation, tool::kMessageTitle);
        return;
    }
    TooLong tooLong;
    if (selection.CountLarge() == 1 || HoldsFormulas(selection)) {
        ConvertCellByCell(app, selection, tooLong);
    } else {
        for (const host::Range& area : selection.Areas()) {
            if (area.CountLarge() == 1) ConvertCellByCell(app, area, tooLong);
            else ConvertByRuns(app, area, tooLong);
        }
    }
    selection.EntireColumn().AutoFit();
    std::string message = ClosingMessage();
    if (tooLong.count > 0)
        message += "\n另有 " + std::to_string(tooLong.count) + " 个单元格超过15位有效数字，未转换（第一个：" +
                   tooLong.first + "）。";
    ui.MsgBox(message, ui::vbInformation, tool::kMessageTitle);
}

void AmountToUppercase(tool::ToolContext& ctx) { AmountToUppercase(ctx.app, ctx.ui); }

}  // namespace transforms
