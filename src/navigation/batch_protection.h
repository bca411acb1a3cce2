#pragma once
// 密码: the dialog that protects or unprotects many sheets of the active workbook with one
// password. It lists every sheet with a check box, ticked where the sheet's contents are
// protected; the person changes the ticks and protects or unprotects the ticked sheets.

#include <string>
#include <vector>

#include "ui/forms.h"

namespace tool {
struct ToolContext;
}

namespace navigation {

// Where the password prompts' default entry is kept: a setting, so that no password text is
// fixed in a dialog. What a person confirms without typing is this text.
inline constexpr const char* kPasswordSettingsApp = "MyApp";
inline constexpr const char* kPasswordSettingsSection = "Protection";
inline constexpr const char* kPasswordSettingsKey = "DefaultPassword";
inline constexpr const char* kDefaultPassword = "123";

class 密码 : public ui::UserForm {
  public:
    explicit 密码(tool::ToolContext& ctx);

    // Declared in the dialog's tab order.
    ui::ListBox ListBox1{*this, "ListBox1", {6, 18, 206.4, 103.2}};
    ui::CommandButton CommandButton1{*this, "CommandButton1", {6, 174.7, 41.2, 24}, "全选"};
    ui::CommandButton CommandButton3{*this, "CommandButton3", {108, 176.2, 48, 24}, "批量加密"};
    ui::CommandButton CommandButton2{*this, "CommandButton2", {60, 175.5, 34.5, 24}, "反选"};
    ui::CommandButton CommandButton4{*this, "CommandButton4", {165.7, 176.2, 48, 24}, "批量解密"};
    ui::Label Label1{*this, "Label1", {6, 6, 132, 12}, "工作表列表："};
    ui::Label Label2{
        *this, "Label2", {6, 126, 210, 12}, "1.选中的工作表有密码，未选中的工作表无密码。"};
    ui::Label Label3{*this,
                     "Label3",
                     {6, 138, 220.5, 9.8},
                     "2.要对某工作表加密码则将之选中再单击“确定”。　　　　"};
    ui::Label Label5{
        *this, "Label5", {15, 150, 214.5, 9.8}, "若工作表已有密码，则必须先解除，否则加密无效。"};
    ui::Label Label4{
        *this, "Label4", {7.5, 160.5, 220.5, 12}, "3.要对已保护的工作表解密码则直接单击“批量解密”"};

    void UserForm_Activate() override;

  private:
    void CommandButton1_Click();
    void CommandButton2_Click();
    void CommandButton3_Click();
    void CommandButton4_Click();

    // The entries that are ticked, from the first.
    std::vector<int> Ticked() const;
    std::string DefaultPassword() const;

    tool::ToolContext& ctx_;
};

}  // namespace navigation
