/*
 * Ties the option buttons to two stored numbers, a mode and a colour, which the selection-change
 * handler reads. Modes and Colors are tables used in both directions: activation turns stored
 * numbers into selected buttons, and CommandButton1 turns selected buttons into stored numbers.
 * Nothing is painted from here; CommandButton2 clears what the handler painted.
 */
#include "highlight/beijing.h"

#include <optional>
#include <string>
#include <utility>

#include "highlight/selection_highlight.h"
#include "host/application.h"
#include "runtime/error.h"

namespace highlight {

using runtime::TryStep;

namespace {

// The button whose number matches `stored`; none for any other number.
template <size_t N>
void SelectMatching(const Beijing::Choices<N>& choices, double stored) {
    // The comparison does not round, so a stored 2.5 matches no button and the present choice
    // stays.
    for (auto [button, number] : choices)
        if (stored == number) button->SetValue(true);
}

// The number of the selected button; nothing when none is selected.
template <size_t N>
std::optional<int> SelectedNumber(const Beijing::Choices<N>& choices) {
    for (auto [button, number] : choices)
        if (button->Value()) return number;
    return std::nullopt;
}

}  // namespace

Beijing::Beijing(tool::ToolContext& ctx)
    : ui::UserForm("Beijing", "背景选项", 320, 140), ctx_(ctx) {
    for (ui::OptionButton* b : {&hhh, &LLL, &HL, &XQ}) b->SetContainer("Frame1");
    for (ui::OptionButton* b : {&OptionButton1, &OptionButton2, &OptionButton3, &OptionButton4,
                                &OptionButton5, &OptionButton6})
        b->SetContainer("Frame2");
    CommandButton1.SetContainer("Frame3");
    CommandButton2.SetContainer("Frame3");
    CommandButton1.Click = [this] { CommandButton1_Click(); };
    CommandButton2.Click = [this] { CommandButton2_Click(); };
}

// The handler paints the column band for odd modes and the row band for 2 and 3, so 3 gives both;
// 4 paints the selection itself.
Beijing::ModeChoices Beijing::Modes() { return {{{&hhh, 2}, {&LLL, 1}, {&HL, 3}, {&XQ, 4}}}; }

Beijing::ColorChoices Beijing::Colors() {
    return {{{&OptionButton1, 36},
             {&OptionButton2, 42},
             {&OptionButton3, 24},
             {&OptionButton4, 40},
             {&OptionButton5, 4},
             {&OptionButton6, 7}}};
}

void Beijing::UserForm_Activate() {
    TryStep([&] {
        if (ctx_.settings.Get(kAppName, kSection, kModeKey, "").empty()) return;
        // A stored value that is no number counts as the default, as the highlight reads it.
        SelectMatching(Modes(), StoredNumber(ctx_, kModeKey).value_or(kDefaultMode));
        SelectMatching(Colors(), StoredNumber(ctx_, kColorKey).value_or(kDefaultColor));
    });
}

void Beijing::CommandButton1_Click() {
    if (auto mode = SelectedNumber(Modes()))
        ctx_.settings.Save(kAppName, kSection, kModeKey, std::to_string(*mode));
    // The stored colour is what switches the highlight on: the handler returns at once while this
    // key is empty.
    if (auto color = SelectedNumber(Colors()))
        ctx_.settings.Save(kAppName, kSection, kColorKey, std::to_string(*color));
    Unload();
}

void Beijing::CommandButton2_Click() {
    std::optional<host::Workbook> book;
    std::optional<host::Worksheet> W;
    TryStep([&] {
        book = ctx_.app.ActiveWorkbook();
        W = book->ActiveSheet();
    });
    // Conditions go before names, because ClearNamed finds the painted ranges by evaluating the
    // names deleted next. Each name has its own step, so a missing one does not hold up the
    // others.
    for (const char* name : {"aaaa", "bbbb", "cccc"}) TryStep([&] { ClearNamed(W.value(), name); });
    for (const char* name : {"bbbb", "aaaa", "cccc"})
        TryStep([&] { book.value().Names().Item(name).Delete(); });
    TryStep([&] { ctx_.settings.Delete(kAppName, kSection); });
    Unload();
}

}  // namespace highlight
