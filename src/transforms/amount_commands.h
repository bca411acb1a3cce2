#pragma once
// The two amount commands of the menu: "小写转大写" (key "Da") and "大写转小写" (key "Xiao").

namespace host {
class Application;
}
namespace ui {
class Ui;
}
namespace tool {
struct ToolContext;
}

namespace transforms {

// Writes every amount of the selection in financial uppercase, in place, fits the columns and
// says where the way back is. A first cell that holds no amount refuses the whole run.
void AmountToUppercase(tool::ToolContext& ctx);
void AmountToUppercase(host::Application& app, ui::Ui& ui);

// Reads every text of the selection as an amount in financial uppercase and writes its number
// in its place; a text that gives no number stays as it was. Fits the columns; shows nothing.
void UppercaseToAmount(tool::ToolContext& ctx);
void UppercaseToAmount(host::Application& app);

}  // namespace transforms
