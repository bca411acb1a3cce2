#include "navigation/batch_protection.h"

#include "host/application.h"
#include "runtime/error.h"
#include "tool/context.h"

namespace navigation {

using runtime::TryStep;

namespace {

// The light green of the four buttons (&H0080FF80&).
constexpr long kButtonGreen = 0x80FF80;

constexpr const char* kTitle = "        工作表加解密";
constexpr const char* kWrongPassword = "　　密码不正确，程序暂停。";
constexpr const char* kDoneHeading = "已完成解密之工作表如下：";
constexpr const char* kNotProtected = "下列工作表未能加密：";

// One line of a list of sheets in a message: LF, the entry's number from 1, "：", the name.
std::string EntryLine(int entry, const std::string& name) {
    return "\n" + std::to_string(entry + 1) + "：" + name;
}

}  // namespace

密码::密码(tool::ToolContext& ctx) : ui::UserForm("密码", kTitle, 224.2, 207), ctx_(ctx) {
    ListBox1.SetMultiSelect(ui::fmMultiSelectMulti);
    ListBox1.SetListStyle(ui::fmListStyleOption);
    for (ui::CommandButton* b :
         {&CommandButton1, &CommandButton2, &CommandButton3, &CommandButton4})
        b->SetBackColor(kButtonGreen);
    CommandButton1.Click = [this] { CommandButton1_Click(); };
    CommandButton2.Click = [this] { CommandButton2_Click(); };
    CommandButton3.Click = [this] { CommandButton3_Click(); };
    CommandButton4.Click = [this] { CommandButton4_Click(); };
}

void 密码::UserForm_Activate() {
    // The list is the workbook as it was when the dialog was made; showing the open dialog
    // again must not list every sheet a second time.
    if (ListBox1.ListCount() > 0) return;
    // A workbook that cannot be read leaves the list as far as it came.
    TryStep([&] {
        host::Sheets sheets = ctx_.app.Sheets();
        const int count = sheets.Count();
        for (int i = 1; i <= count; ++i) {
            host::Worksheet sheet = sheets.Item(i);
            ListBox1.AddItem(sheet.Name());
            if (sheet.ProtectContents()) ListBox1.SetSelected(i - 1, true);
        }
    });
}

std::vector<int> 密码::Ticked() const {
    std::vector<int> ticked;
    for (int k = 0; k < ListBox1.ListCount(); ++k)
        if (ListBox1.Selected(k)) ticked.push_back(k);
    return ticked;
}

std::string 密码::DefaultPassword() const {
    return ctx_.settings.Get(kPasswordSettingsApp, kPasswordSettingsSection, kPasswordSettingsKey,
                             kDefaultPassword);
}

void 密码::CommandButton1_Click() {
    for (int k = 0; k < ListBox1.ListCount(); ++k) ListBox1.SetSelected(k, true);
}

void 密码::CommandButton2_Click() {
    for (int k = 0; k < ListBox1.ListCount(); ++k) ListBox1.SetSelected(k, !ListBox1.Selected(k));
}

void 密码::CommandButton3_Click() {
    const std::vector<int> ticked = Ticked();
    if (ticked.empty()) return;
    // Cancel is no password: nothing is protected and the dialog stays for another try.
    auto password = ctx_.prompts.PasswordBox("请输入密码：", "加密", DefaultPassword());
    if (!password) return;
    // A sheet the host refuses (one that holds another password, or no longer goes by its
    // listed name) is left out; the others are protected all the same.
    std::string refused;
    for (int k : ticked) {
        const std::string& name = ListBox1.List(k);
        if (!TryStep([&] { ctx_.app.Sheets().Item(name).Protect(*password, true, true, true); }))
            refused += EntryLine(k, name);
    }
    if (!refused.empty())
        ctx_.prompts.MsgBox(kNotProtected + refused, ui::vbInformation, tool::kMessageTitle);
    Unload();
}

void 密码::CommandButton4_Click() {
    const std::vector<int> ticked = Ticked();
    if (ticked.empty()) return;
    auto password = ctx_.prompts.PasswordBox("请输入原设置密码：", "解密", DefaultPassword());
    if (!password) return;
    // A sheet that refuses the password is left protected and the run goes on with the next
    // one; the one message at the end names the refused sheets before the list of those done.
    std::string done, refused;
    for (int k : ticked) {
        const std::string& name = ListBox1.List(k);
        if (TryStep([&] { ctx_.app.Sheets().Item(name).Unprotect(*password); }))
            done += EntryLine(k, name);
        else
            refused += (refused.empty() ? "" : "、") + name;
    }
    if (!refused.empty())
        ctx_.prompts.MsgBox(refused + kWrongPassword + "\n" + kDoneHeading + done,
                            ui::vbInformation, tool::kMessageTitle);
    Unload();
}

}  // namespace navigation
