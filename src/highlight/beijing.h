#pragma once
// Beijing ("背景选项"): the options of the selection highlight. "启用" stores the chosen mode
// and colour (the next selection change paints with them); "禁用" clears the highlight and
// its names in the active workbook and forgets both settings.

#include <array>
#include <cstddef>
#include <utility>

#include "tool/context.h"
#include "ui/forms.h"

namespace highlight {

class Beijing : public ui::UserForm {
public:
    explicit Beijing(tool::ToolContext& ctx);

    ui::Frame Frame1{*this, "Frame1", {6, 6, 228, 42}, "作用对象"};
    ui::OptionButton hhh{*this, "hhh", {8, 12, 48, 18}, "行", true};
    ui::OptionButton LLL{*this, "LLL", {60, 12, 48, 18}, "列"};
    ui::OptionButton HL{*this, "HL", {112, 12, 56, 18}, "行与列"};
    ui::OptionButton XQ{*this, "XQ", {172, 12, 48, 18}, "选区"};
    ui::Frame Frame2{*this, "Frame2", {6, 54, 228, 60}, "颜色选项"};
    ui::OptionButton OptionButton1{*this, "OptionButton1", {8, 12, 64, 18}, "浅黄"};
    ui::OptionButton OptionButton2{*this, "OptionButton2", {80, 12, 64, 18}, "淡蓝"};
    ui::OptionButton OptionButton3{*this, "OptionButton3", {152, 12, 64, 18}, "靛蓝", true};
    ui::OptionButton OptionButton4{*this, "OptionButton4", {152, 34, 64, 18}, "茶色"};
    ui::OptionButton OptionButton5{*this, "OptionButton5", {80, 34, 64, 18}, "鲜绿"};
    ui::OptionButton OptionButton6{*this, "OptionButton6", {8, 34, 64, 18}, "粉红"};
    ui::Frame Frame3{*this, "Frame3", {240, 6, 72, 108}, "操作选项"};
    ui::CommandButton CommandButton1{*this, "CommandButton1", {8, 18, 56, 28}, "启用"};
    ui::CommandButton CommandButton2{*this, "CommandButton2", {8, 62, 56, 28}, "禁用"};

    void UserForm_Activate() override;

    // Each option button with the number it stands for in the settings.
    template <size_t N>
    using Choices = std::array<std::pair<ui::OptionButton*, int>, N>;

private:
    using ModeChoices = Choices<4>;
    using ColorChoices = Choices<6>;
    ModeChoices Modes();
    ColorChoices Colors();
    void CommandButton1_Click();
    void CommandButton2_Click();

    tool::ToolContext& ctx_;
};

}  // namespace highlight
