#pragma once
// InsertRow: interval insertion. From row (column) S to E of the active sheet, M blank rows
// (columns) go in after every block of N, in one pass from the top (left) down.

#include <string>

#include "tool/context.h"
#include "ui/forms.h"

namespace editing {

class InsertRow : public ui::UserForm {
  public:
    explicit InsertRow(tool::ToolContext& ctx);

    // The form's Load: S and E from the selection, for rows.
    void UserForm_Initialize() override;

    ui::Label Label1{*this, "Label1", {12, 12, 30, 18}, "从"};
    ui::TextBox Text1{*this, "Text1", {42, 10, 54, 18}};
    ui::Label Label2{*this, "Label2", {100, 12, 42, 18}, "行开始"};
    ui::Label Label3{*this, "Label3", {12, 36, 30, 18}, "到"};
    ui::TextBox Text2{*this, "Text2", {42, 34, 54, 18}};
    ui::Label Label4{*this, "Label4", {100, 36, 42, 18}, "行结束"};
    ui::Label Label5{*this, "Label5", {12, 60, 30, 18}, "每隔"};
    ui::TextBox Text3{*this, "Text3", {42, 58, 54, 18}};
    ui::Label Label9{*this, "Label9", {100, 60, 42, 18}, "行"};
    ui::Label Label6{*this, "Label6", {12, 84, 30, 18}, "插入"};
    ui::TextBox Text4{*this, "Text4", {42, 82, 54, 18}};
    ui::Label Label7{*this, "Label7", {100, 84, 42, 18}, "行"};
    ui::Frame Frame1{*this, "Frame1", {146, 8, 68, 44}, "插入方式"};
    ui::OptionButton A{*this, "A", {6, 18, 28, 18}, "行", true};
    ui::OptionButton B{*this, "B", {36, 18, 28, 18}, "列"};
    ui::CommandButton Command1{*this, "Command1", {150, 64, 60, 26}, "确定"};
    ui::Label Label8{
        *this, "Label8", {12, 108, 204, 14}, "功能：隔N行(列)插入M行(列)，支持起止行选择 "};
    ui::Label Label11{*this, "Label11", {12, 124, 204, 14}, "有问题或建议？欢迎发邮件告诉我们。"};

  private:
    void A_Click();
    void B_Click();
    void Command1_Click();
    bool ColumnMode() const { return B.Value(); }
    // Text1 and Text2 from the first area of the selection, when the selection is cells.
    void FillSpan();
    // A box's text against its limits in the current mode: out of range, its message and
    // its reset value.
    void Check(ui::TextBox& box);
    // The refusals that come before the first insertion; true when all is well.
    bool Acceptable();
    void Insert();

    tool::ToolContext& ctx_;
};

}  // namespace editing
