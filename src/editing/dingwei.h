#pragma once
// Dingwei: the conditional cell locator. It selects every cell of an area of the active sheet
// (its used range, the visible part of it, or the selection) whose value meets one condition
// (a comparison with a number, or a text pattern) or lies inside or outside a numeric range.

#include <optional>
#include <string>

#include "host/range.h"
#include "tool/context.h"
#include "ui/forms.h"

namespace editing {

// The title of the locator's hints.
inline constexpr const char* kLocatorTitle = "【友情提示】";

class Dingwei : public ui::UserForm {
  public:
    explicit Dingwei(tool::ToolContext& ctx);

    void UserForm_Initialize() override;
    void UserForm_Activate() override;

    ui::MultiPage MultiPage1{
        *this, "MultiPage1", {6, 6, 300, 222}, {"单条件定位", "双条件定位", "使用说明"}};

    ui::Frame Frame1{*this, "Frame1", {0, 0, 294, 198}, "单定位条件"};
    ui::Label Label2{*this, "Label2", {12, 18, 60, 18}, "选择条件："};
    ui::ComboBox ComboBox1{*this, "ComboBox1", {72, 16, 54, 18}};
    ui::TextBox TextBox1{*this, "TextBox1", {132, 16, 144, 18}};
    ui::Label Label3{*this, "Label3", {12, 46, 60, 18}, "作用区域："};
    ui::ComboBox ComboBox2{*this, "ComboBox2", {72, 44, 96, 18}};
    ui::CommandButton CommandButton1{*this, "CommandButton1", {204, 42, 72, 24}, "确定"};
    ui::Label Label10{*this,
                      "Label10",
                      {12, 80, 270, 108},
                      "单条件定位包括数值运算和文本运算。数值运算可以使用大于、小于、不等于和等于；"
                      "文本运算只能使用等于和不等于。文本运算支持通配符：“?”代表一个字符，"
                      "例如“王?”找出姓王的两个字的名字；“*”代表任意多个字符，例如“王*”找出所有"
                      "以王开头的内容。"};

    ui::Frame Frame4{*this, "Frame4", {0, 0, 294, 198}, "双定位条件"};
    ui::Label Label7{*this, "Label7", {12, 18, 18, 18}, "从"};
    ui::TextBox TextBox2{*this, "TextBox2", {30, 16, 90, 18}};
    ui::Label Label9{*this, "Label9", {132, 18, 18, 18}, "到"};
    ui::TextBox TextBox3{*this, "TextBox3", {150, 16, 90, 18}};
    ui::Label Label8{*this, "Label8", {12, 46, 60, 18}, "作用区域："};
    ui::ComboBox ComboBox3{*this, "ComboBox3", {72, 44, 96, 18}};
    ui::Frame Frame5{*this, "Frame5", {12, 74, 180, 42}, "范围选项"};
    ui::OptionButton OptionButton1{*this, "OptionButton1", {8, 16, 72, 18}, "范围之内", false};
    ui::OptionButton OptionButton2{*this, "OptionButton2", {92, 16, 72, 18}, "范围之外", true};
    ui::CommandButton CommandButton2{*this, "CommandButton2", {204, 84, 72, 24}, "确定"};

    ui::Frame Frame2{*this, "Frame2", {0, 0, 294, 198}, "功能说明"};
    ui::Label Label4{*this,
                     "Label4",
                     {12, 18, 270, 60},
                     "表格自带的定位功能无法按条件定位单元格，例如大于60的数、负数、＝100的数、"
                     "某个词语或者某种姓名模式。本工具弥补了这一不足。"};
    ui::Label Label5{*this,
                     "Label5",
                     {12, 84, 270, 108},
                     "单条件定位：选择条件，填写数值（可以使用通配符，例如“王*”表示所有姓王的人），"
                     "再选择作用区域，默认为“已用区域”。\n双条件定位：填写起始值和终止值，"
                     "选择范围之内或范围之外，再选择作用区域。"};

  private:
    void CommandButton1_Click();
    void CommandButton2_Click();
    // Each returns whether it selected something; a hint on the way ends it without.
    bool SingleSearch();
    bool DoubleSearch();
    bool SheetIsEmpty();
    // The area the scope text names; nothing after a hint (a selection that will not do).
    // A scope text of none of the three entries, or an area that cannot be built, raises.
    std::optional<host::Range> SearchArea(const std::string& scope);
    void Select(const std::optional<host::Range>& found);
    void Hint(const std::string& text);

    tool::ToolContext& ctx_;
};

}  // namespace editing
