#include "editing/insert_row.h"

#include <cmath>

#include "host/application.h"
#include "host/geometry.h"
#include "runtime/error.h"
#include "runtime/numeric.h"

namespace editing {
namespace {

constexpr long kWhite = 0xFFFFFF;

// What a box accepts in row mode and in column mode, both ends included.
struct Limits {
    int rowMin, rowMax, columnMin, columnMax;
    const char* reset;
};
constexpr Limits kSpanStart{1, 99999, 1, 255, "1"};
constexpr Limits kSpanEnd{2, 100000, 2, 256, "2"};
constexpr Limits kBlock{1, 100, 1, 50, "1"};

std::string RangeMessage(int low, int high) {
    return "请输入" + std::to_string(low) + "----" + std::to_string(high) + "之间的数值。";
}

// The whole text as a number, as the check on typing reads it.
std::optional<double> BoxNumber(const std::string& text) {
    double v = 0;
    if (runtime::ParseNumberText(text, v) != runtime::NumberParse::Ok) return std::nullopt;
    return v;
}

}  // namespace

InsertRow::InsertRow(tool::ToolContext& ctx)
    : ui::UserForm("InsertRow", "隔行(列)插入行(列)", 222, 153.75), ctx_(ctx) {
    SetStartUpPosition(ui::kStartUpCenterScreen);
    A.SetContainer("Frame1");
    B.SetContainer("Frame1");
    for (ui::TextBox* box : {&Text1, &Text2, &Text3, &Text4}) {
        box->SetBackColor(kWhite);
        box->Change = [this, box] { Check(*box); };
    }
    A.Click = [this] { A_Click(); };
    B.Click = [this] { B_Click(); };
    Command1.Click = [this] { Command1_Click(); };
}

void InsertRow::UserForm_Initialize() { FillSpan(); }

void InsertRow::A_Click() {
    Label2.SetCaption("行开始");
    Label4.SetCaption("行结束");
    Label7.SetCaption("行");
    Label9.SetCaption("行");
    FillSpan();
}

void InsertRow::B_Click() {
    Label2.SetCaption("列开始");
    Label4.SetCaption("列结束");
    Label7.SetCaption("列");
    Label9.SetCaption("列");
    FillSpan();
}

void InsertRow::FillSpan() {
    host::Application& app = ctx_.app;
    if (app.SelectionTypeName() != "Range") return;
    const host::Range selection = app.Selection();
    const host::Range first = selection.Item(1);
    const bool columns = ColumnMode();
    const int start = columns ? first.Column() : first.Row();
    const long count = columns ? selection.Columns().Count() : selection.Rows().Count();
    Text1.SetText(std::to_string(start));
    Text2.SetText(std::to_string(start + count - 1));
}

void InsertRow::Check(ui::TextBox& box) {
    const Limits& limits = &box == &Text1 ? kSpanStart : &box == &Text2 ? kSpanEnd : kBlock;
    const bool columns = ColumnMode();
    const int low = columns ? limits.columnMin : limits.rowMin;
    const int high = columns ? limits.columnMax : limits.rowMax;
    const auto v = BoxNumber(box.Text());
    if (v && *v >= low && *v <= high) return;
    ctx_.prompts.MsgBox(RangeMessage(low, high), ui::vbOKOnly, "");
    box.SetText(limits.reset);
}

bool InsertRow::Acceptable() {
    auto refuse = [&](const std::string& text) {
        ctx_.prompts.MsgBox(text, ui::vbInformation, tool::kMessageTitle);
        return false;
    };
    for (const ui::TextBox* box : {&Text1, &Text2, &Text3, &Text4})
        if (box->Text().empty()) return refuse("请输入完整.");
    if (!(runtime::Val(Text2.Text()) > runtime::Val(Text1.Text())))
        return refuse("终止行必须大于起始行！");

    // Positions are whole lines of the sheet: 2.5 would make the span "1:2.5" and a start
    // beyond the last row no line at all. A text whose leading number differs from its full
    // value ("1,000") would insert over another span than the one just compared.
    const bool columns = ColumnMode();
    const int lastLine = columns ? host::kMaxColumns : host::kMaxRows;
    for (ui::TextBox* box : {&Text1, &Text2, &Text3, &Text4}) {
        const Limits& limits = box == &Text1 ? kSpanStart : box == &Text2 ? kSpanEnd : kBlock;
        const int low = columns ? limits.columnMin : limits.rowMin;
        const int high = columns ? limits.columnMax : limits.rowMax;
        const int top = box == &Text3 || box == &Text4 ? high : std::min(high, lastLine);
        const auto v = BoxNumber(box->Text());
        if (!v || *v != std::floor(*v) || *v < low || *v > top || runtime::Val(box->Text()) != *v)
            return refuse(RangeMessage(low, high));
    }
    if (ctx_.app.ActiveWorkbook().ActiveSheet().IsChart())
        return refuse("当前是图表工作表，不能插入行或列。请先选择一张工作表。");

    // Every insertion pushes M lines off the end of the sheet, so the last (K + 1) x M lines
    // must be empty and the last insertion must still lie on the sheet.
    const long s = long(*BoxNumber(Text1.Text())), e = long(*BoxNumber(Text2.Text()));
    const long n = long(*BoxNumber(Text3.Text())), m = long(*BoxNumber(Text4.Text()));
    const long k = (e - s) / n;
    const std::string unit = columns ? "列" : "行";
    if (s + n + (n + m) * k + m - 1 > lastLine)
        return refuse("插入后会超出工作表的最后一" + unit + "，请缩小起止范围或减少插入的" + unit +
                      "数。");
    const long pushedOff = (k + 1) * m;
    auto sheet = ctx_.app.ActiveWorkbook().ActiveSheet();
    const host::Range end = columns ? sheet.Range(sheet.Cells(1, int(lastLine - pushedOff + 1)),
                                                  sheet.Cells(host::kMaxRows, lastLine))
                                    : sheet.Range(sheet.Cells(int(lastLine - pushedOff + 1), 1),
                                                  sheet.Cells(lastLine, host::kMaxColumns));
    if (ctx_.app.WorksheetFunction().CountA(end) != 0)
        return refuse("插入需要工作表末尾的" + std::to_string(pushedOff) + unit +
                      "为空，请先清除那里的数据。没有插入任何" + unit + "。");
    return true;
}

void InsertRow::Command1_Click() {
    if (!Acceptable()) return;
    Insert();
}

// One insertion per block from the top (left) down; the stride N + M steps over the lines
// already inserted.
void InsertRow::Insert() {
    host::Application& app = ctx_.app;
    host::Worksheet sheet = app.ActiveWorkbook().ActiveSheet();
    const bool columns = ColumnMode();
    const double s = *BoxNumber(Text1.Text()), e = *BoxNumber(Text2.Text());
    const double n = *BoxNumber(Text3.Text()), m = *BoxNumber(Text4.Text());
    const long k = long(std::floor((e - s) / n));
    app.SetScreenUpdating(false);
    try {
        for (long r = 0; r <= k; ++r) {
            const int p = int(s + n + (n + m) * double(r));
            if (columns) {
                std::string letters = sheet.Cells(1, int(m)).Address(false, false);
                std::erase(letters, '1');
                sheet.Cells(1, p).Columns("A:" + letters).EntireColumn().Insert();
            } else {
                sheet.Cells(p, 1)
                    .Rows("1:" + std::to_string(long(m)))
                    .EntireRow()
                    .Insert(host::xlShiftDown);
            }
        }
    } catch (const runtime::Error& refusal) {
        // The lines inserted so far stay, as the host leaves them.
        app.SetScreenUpdating(true);
        ctx_.prompts.MsgBox(refusal.Description(), ui::vbInformation, tool::kMessageTitle);
        return;
    }
    app.SetScreenUpdating(true);
    Unload();
}

}  // namespace editing
