#include "editing/dingwei.h"

#include "editing/cell_locator.h"
#include "host/application.h"
#include "runtime/error.h"
#include "runtime/numeric.h"

namespace editing {
namespace {

constexpr const char* kUsedArea = "已用区域";
constexpr const char* kVisibleArea = "可见区域";
constexpr const char* kSelectedArea = "选择区域";
constexpr long kWhite = 0xFFFFFF;
constexpr int xlCellTypeVisible = 12;

}  // namespace

Dingwei::Dingwei(tool::ToolContext& ctx)
    : ui::UserForm("Dingwei", "选择条件与区域", 312, 252), ctx_(ctx) {
    Frame1.SetContainer(MultiPage1.PageName(0));
    Frame4.SetContainer(MultiPage1.PageName(1));
    Frame2.SetContainer(MultiPage1.PageName(2));
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Label2, &ComboBox1, &TextBox1, &Label3, &ComboBox2, &CommandButton1, &Label10})
        c->SetContainer("Frame1");
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Label7, &TextBox2, &Label9, &TextBox3, &Label8, &ComboBox3, &Frame5, &CommandButton2})
        c->SetContainer("Frame4");
    OptionButton1.SetContainer("Frame5");
    OptionButton2.SetContainer("Frame5");
    Label4.SetContainer("Frame2");
    Label5.SetContainer("Frame2");
    for (ui::Control* c : std::initializer_list<ui::Control*>{&ComboBox1, &TextBox1, &ComboBox2,
                                                              &TextBox2, &TextBox3, &ComboBox3})
        c->SetBackColor(kWhite);
    CommandButton1.Click = [this] { CommandButton1_Click(); };
    CommandButton2.Click = [this] { CommandButton2_Click(); };
}

void Dingwei::UserForm_Initialize() {
    for (const char* op : {">", "<", "=", "<>"}) ComboBox1.AddItem(op);
    ComboBox1.SetText("＝");  // the full-width sign, which is none of the list's entries
    for (ui::ComboBox* scope : {&ComboBox2, &ComboBox3}) {
        for (const char* s : {kUsedArea, kVisibleArea, kSelectedArea}) scope->AddItem(s);
        scope->SetText(kUsedArea);
    }
}

void Dingwei::UserForm_Activate() {
    SetTop(10);
    MultiPage1.SetValue(0);
}

void Dingwei::Hint(const std::string& text) {
    ctx_.prompts.MsgBox(text, ui::vbInformation, kLocatorTitle);
}

// Any run-time error of a search ends it with one hint and leaves the form open: no match, an
// area that cannot be built, an upper bound that is no number, a pattern the host refuses.
void Dingwei::CommandButton1_Click() {
    bool selected = false;
    try {
        selected = SingleSearch();
    } catch (const runtime::Error&) {
        Hint("未找到数据");
    }
    if (selected) Unload();
}

void Dingwei::CommandButton2_Click() {
    try {
        DoubleSearch();
    } catch (const runtime::Error&) {
        Hint("未找到数据");
    }
}

bool Dingwei::SheetIsEmpty() {
    if (HoldsAnyValue(ctx_.app.ActiveSheet().UsedRange())) return false;
    ctx_.prompts.MsgBox("忽悠老夫？空表就不要选了。", ui::vbInformation, "");
    return true;
}

std::optional<host::Range> Dingwei::SearchArea(const std::string& scope) {
    host::Application& app = ctx_.app;
    if (scope == kUsedArea) return app.ActiveSheet().UsedRange();
    if (scope == kVisibleArea) {
        auto visible = app.Intersect(app.ActiveSheet().UsedRange(),
                                     app.Cells().SpecialCells(xlCellTypeVisible));
        if (!visible) runtime::Raise(runtime::err::ObjectVariableNotSet);
        return visible;
    }
    if (scope == kSelectedArea) {
        if (app.SelectionTypeName() != "Range") {
            Hint("请选择单元格区域！");
            return std::nullopt;
        }
        host::Range selection = app.Selection();
        if (selection.CountLarge() < 3) {
            Hint("这么小的区域？你还是手动操作吧！");
            return std::nullopt;
        }
        return selection;
    }
    runtime::Raise(runtime::err::ObjectVariableNotSet);  // no area to search
}

void Dingwei::Select(const std::optional<host::Range>& found) {
    if (!found) runtime::Raise(runtime::err::Application, "No cells were found.");
    found->Select();
}

bool Dingwei::SingleSearch() {
    const std::string target = TextBox1.Text();
    if (target.empty()) {
        Hint("请填写完整再执行本工具。");
        return false;
    }
    if (SheetIsEmpty()) return false;
    const auto area = SearchArea(ComboBox2.Text());
    if (!area) return false;
    const std::string op = ComboBox1.Text();
    if (runtime::IsNumeric(runtime::Variant(target))) {
        const double t = runtime::CDbl(runtime::Variant(target));
        // Only the full-width sign means numeric equality; the list's "=" matches texts.
        std::optional<Comparison> comparison;
        if (op == "<")
            comparison = Comparison::Less;
        else if (op == ">")
            comparison = Comparison::Greater;
        else if (op == "＝")
            comparison = Comparison::Equal;
        else if (op == "<>")
            comparison = Comparison::NotEqual;
        if (comparison) {
            Select(GatherCells(ctx_.app, *area, [&](const CellRead& v) {
                return MeetsComparison(v, *comparison, t);
            }));
            return true;
        }
    }
    if (op == "<" || op == ">") {
        ctx_.prompts.MsgBox("文本定位只能用“等于”和“不等于”", ui::vbOKOnly, "");
        return false;
    }
    const bool negate = op == "<>";
    Select(GatherCells(ctx_.app, *area,
                       [&](const CellRead& v) { return MeetsPattern(v, target, negate); }));
    return true;
}

bool Dingwei::DoubleSearch() {
    const std::string from = TextBox2.Text(), to = TextBox3.Text();
    if (from.empty() || to.empty()) {
        Hint("请填写完整再执行本工具。");
        return false;
    }
    // The upper bound must read as a number in full; the comparisons take the leading number
    // of either box.
    if (!(runtime::Val(from) < runtime::CDbl(runtime::Variant(to)))) {
        ctx_.prompts.MsgBox("起始值必须小于终止值。", ui::vbInformation, tool::kMessageTitle);
        return false;
    }
    if (SheetIsEmpty()) return false;
    const auto area = SearchArea(ComboBox3.Text());
    if (!area) return false;
    const double lo = runtime::Val(from), hi = runtime::Val(to);
    for (bool inside : {true, false}) {
        if (!(inside ? OptionButton1 : OptionButton2).Value()) continue;
        Select(GatherCells(ctx_.app, *area,
                           [&](const CellRead& v) { return MeetsBounds(v, lo, hi, inside); }));
        return true;
    }
    return false;
}

}  // namespace editing
