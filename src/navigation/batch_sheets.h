#pragma once
// NEWSHTSS: the dialog that makes many sheets in one action: blank worksheets or copies of the
// active sheet, a given number of them or one per cell of a chosen range (named after the
// cells' texts), inserted as one run right before or right after the active sheet.

#include <optional>
#include <string>
#include <vector>

#include "host/worksheet.h"
#include "ui/forms.h"

namespace tool {
struct ToolContext;
}

namespace navigation {

class NEWSHTSS : public ui::UserForm {
  public:
    explicit NEWSHTSS(tool::ToolContext& ctx);

    // Declared in the dialog's tab order; an option button sits in its frame.
    ui::Label Label2{*this, "Label2", {12, 12, 25.5, 12.8}, "一次"};
    ui::TextBox TextBox1{*this, "TextBox1", {72, 12, 36.8, 15}, "1"};
    ui::Label Label3{*this, "Label3", {138, 12, 42, 12}, "个工作表"};
    ui::Frame Frame2{*this, "Frame2", {132, 42, 108, 54}, "插入方式"};
    ui::OptionButton OptionButton1{*this, "OptionButton1", {6, 6, 96, 18}, "插到当前表之前"};
    ui::OptionButton OptionButton2{
        *this, "OptionButton2", {6, 27.8, 96, 18}, "插到当前表之后", true};
    ui::Frame Frame3{*this, "Frame3", {12, 42, 108, 54}, "创建方式"};
    ui::OptionButton OptionButton3{*this, "OptionButton3", {0, 6, 96, 18}, "从单元格创建"};
    ui::OptionButton OptionButton4{*this, "OptionButton4", {0, 24, 96, 18}, "以指定数量创建", true};
    ui::SpinButton SpinButton1{*this, "SpinButton1", {114, 6, 18, 24}, 1, 254, 1};
    ui::Frame Frame4{*this, "Frame4", {30, 0, 42, 42}};
    ui::OptionButton OptionButton5{*this, "OptionButton5", {6, 6, 36, 12}, "新建", true};
    ui::OptionButton OptionButton6{*this, "OptionButton6", {6, 18, 36, 12}, "复制"};
    ui::Image Image1{*this, "Image1", {186, 6, 54, 24}, "ok-green"};
    ui::Image Image2{*this, "Image2", {186, 6, 54, 24}, "ok-orange"};

    void UserForm_Initialize() override;

  private:
    void Image1_MouseMove() { Image2.SetVisible(true); }
    void UserForm_MouseMove() { Image2.SetVisible(false); }
    void SpinButton1_Change() { TextBox1.SetValue(std::to_string(SpinButton1.Value())); }
    void OptionButton3_Click() { ShowCount(false); }
    void OptionButton4_Click() { ShowCount(true); }
    void Image2_Click();

    void ShowCount(bool visible);
    void NewByCount(int count, const std::string& s);
    void NewFromCells(const std::string& defaultRange, const std::string& s);
    void CopyByCount(int count, const std::string& s);
    void CopyFromCells(const std::string& defaultRange, const std::string& s);
    // The texts of the range the person picks, one per cell in the host's order; nothing when
    // the prompt is cancelled or a cell is empty, which has then been said and closed the form.
    std::optional<std::vector<std::string>> PickNames(const std::string& defaultRange,
                                                      std::string* address);
    // A copy of `source` just before `before` or just after `after`; nothing if the host
    // refused it.
    std::optional<host::Worksheet> CopySheet(const host::Worksheet& source,
                                             const std::optional<host::Worksheet>& before,
                                             const std::optional<host::Worksheet>& after);
    void FinishNewSheets(const std::string& s);
    void FinishCopies(const std::string& s);
    bool After() const { return OptionButton2.Value(); }

    tool::ToolContext& ctx_;
};

// The number of sheets typed into the dialog: a whole number from 1 to 255, else nothing.
std::optional<int> SheetCount(const std::string& text);

}  // namespace navigation
