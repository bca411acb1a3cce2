/*
 * Drives forms and their controls from code and compares the events they fire, in order, with an
 * expected list. TestForm supplies the handlers, which append to one shared vector, so a test that
 * checks a later step clears the vector first. Tests of control behaviour create the form directly
 * and never show it. Tests of lifetime get it through FormInstances and show it on a ScriptedUi,
 * whose list of open forms and text output reveal what was opened and closed.
 */
#include "ui/forms.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../runtime/error_of.h"
#include "runtime/error.h"
#include "ui/scripted_ui.h"

namespace ui {
namespace {

// A small form in the way the tools declare theirs, logging every event.
class TestForm : public UserForm {
  public:
    // The controls are built by their member initialisers before this body runs, so the handlers
    // can be attached here. Each logging handler keeps a pointer to the form and must not outlive
    // it.
    TestForm() : UserForm("TestForm", "Test", 200, 200) {
        auto log = [this](std::string what) { return [this, what] { events.push_back(what); }; };
        Text1.Change = log("Text1_Change");
        // OptionButton1 logs Click alone while OptionButton2 logs Change as well, which is why
        // clearing the first leaves no trace in the event lists below.
        OptionButton1.Click = log("OptionButton1_Click");
        OptionButton2.Click = log("OptionButton2_Click");
        OptionButton2.Change = log("OptionButton2_Change");
        OptionButton3.Change = log("OptionButton3_Change");
        CheckBox1.Change = log("CheckBox1_Change");
        CheckBox1.Click = log("CheckBox1_Click");
        ListBox1.Change = log("ListBox1_Change");
        ListBox1.Click = log("ListBox1_Click");
        ComboBox1.Change = log("ComboBox1_Change");
        ComboBox1.Click = log("ComboBox1_Click");
        SpinButton1.Change = log("SpinButton1_Change");
        SpinButton1.SpinUp = log("SpinButton1_SpinUp");
        MultiPage1.Change = log("MultiPage1_Change");
        Image1.MouseMove = [this](int, int, double x, double y) {
            events.push_back("Image1_MouseMove " + std::to_string(int(x)) + "," +
                             std::to_string(int(y)));
        };
        CommandButton1.Click = [this] { Unload(); };
        // Puts OptionButton3 in a group of its own, so it can be on at the same time as
        // OptionButton1.
        OptionButton3.SetContainer("Frame1");
        for (const char* s : {"a", "b", "c"}) {
            ListBox1.AddItem(s);
            ComboBox1.AddItem(s);
        }
    }
    void UserForm_Terminate() override { events.push_back("Terminate"); }
    void UserForm_Activate() override { events.push_back("Activate"); }

    TextBox Text1{*this, "Text1", {}};
    OptionButton OptionButton1{*this, "OptionButton1", {}, "one", true};
    OptionButton OptionButton2{*this, "OptionButton2", {}, "two"};
    Frame Frame1{*this, "Frame1", {}, "frame"};
    OptionButton OptionButton3{*this, "OptionButton3", {}, "three", true};
    CheckBox CheckBox1{*this, "CheckBox1", {}, "tick"};
    ListBox ListBox1{*this, "ListBox1", {}};
    ComboBox ComboBox1{*this, "ComboBox1", {}};
    SpinButton SpinButton1{*this, "SpinButton1", {}, 1, 5, 1};
    MultiPage MultiPage1{*this, "MultiPage1", {}, {"p1", "p2"}};
    Image Image1{*this, "Image1", {0, 0, 40, 20}};
    CommandButton CommandButton1{*this, "CommandButton1", {}, "OK"};
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// Repeating a value logs nothing. The spin button shows the difference between the two events: 9
// is clamped to 5 and fires Change once, then PressUp cannot go higher and fires SpinUp without a
// Change.
TEST(Forms, SettingPropertiesFiresEventsOnlyOnChange) {
    auto f = std::make_shared<TestForm>();
    f->Text1.SetText("x");
    f->Text1.SetText("x");
    f->CheckBox1.SetValue(true);
    f->CheckBox1.SetValue(true);
    f->SpinButton1.SetValue(9);  // clamped to 5
    f->SpinButton1.PressUp();    // already at the top: SpinUp only
    f->MultiPage1.SetValue(1);
    f->Image1.Hover(3, 4);
    EXPECT_EQ(f->events,
              (Events{"Text1_Change", "CheckBox1_Change", "CheckBox1_Click", "SpinButton1_Change",
                      "SpinButton1_SpinUp", "MultiPage1_Change", "Image1_MouseMove 3,4"}));
    EXPECT_EQ(f->SpinButton1.Value(), 5);
    // Two pages have the indexes 0 and 1, so 2 raises error 380.
    EXPECT_EQ(runtime::ErrorOf([&] { f->MultiPage1.SetValue(2); }), 380);
}

// The button turned on by SetValue fires Change and then Click. In the second half the button that
// is cleared logs its Change before the pressed one logs its Click, and gets no Click itself.
TEST(Forms, AnOptionButtonClearsItsGroupOnly) {
    auto f = std::make_shared<TestForm>();
    f->OptionButton2.SetValue(true);
    EXPECT_FALSE(f->OptionButton1.Value());
    EXPECT_TRUE(f->OptionButton3.Value());  // another container, another group
    EXPECT_EQ(f->events, (Events{"OptionButton2_Change", "OptionButton2_Click"}));
    f->events.clear();
    f->OptionButton1.Press();
    EXPECT_FALSE(f->OptionButton2.Value());
    EXPECT_EQ(f->events, (Events{"OptionButton2_Change", "OptionButton1_Click"}));
}

TEST(Forms, ListsSelectSingleOrTickSeveral) {
    auto f = std::make_shared<TestForm>();
    f->ListBox1.SetSelected(1, true);
    f->ListBox1.SetSelected(2, true);  // single-select: the selection moves
    EXPECT_FALSE(f->ListBox1.Selected(1));
    EXPECT_EQ(f->ListBox1.Text(), "c");
    f->events.clear();
    // Switching to multi-select keeps the row already chosen, so row 2 stays on when row 0 is
    // ticked. Ticking row 0 twice gives one Change, and no Click in this mode.
    f->ListBox1.SetMultiSelect(fmMultiSelectMulti);
    f->ListBox1.SetListStyle(fmListStyleOption);
    f->ListBox1.SetSelected(0, true);
    f->ListBox1.SetSelected(0, true);
    EXPECT_TRUE(f->ListBox1.Selected(0));
    EXPECT_TRUE(f->ListBox1.Selected(2));
    EXPECT_EQ(f->events, (Events{"ListBox1_Change"}));

    f->events.clear();
    // Choosing by index fires Change and Click, while setting the text fires Change alone. The
    // index follows the text: "c" matches row 2, and "typed" matches no row and gives -1.
    f->ComboBox1.SetListIndex(1);
    f->ComboBox1.SetText("c");
    EXPECT_EQ(f->ComboBox1.ListIndex(), 2);
    f->ComboBox1.SetText("typed");
    EXPECT_EQ(f->ComboBox1.ListIndex(), -1);
    EXPECT_EQ(f->events, (Events{"ComboBox1_Change", "ComboBox1_Click", "ComboBox1_Change",
                                 "ComboBox1_Change"}));
}

TEST(Forms, OneSharedInstanceUntilTheFormUnloadsItself) {
    std::ostringstream out;
    ScriptedUi ui(out);
    FormInstances forms(&ui);
    auto a = forms.Get<TestForm>();
    a->Show(vbModeless);
    a->Text1.SetText("typed");
    EXPECT_EQ(forms.Get<TestForm>(), a);
    // Showing a form that is already open neither adds a second entry nor writes a second "opened"
    // line.
    a->Show(vbModeless);
    EXPECT_EQ(ui.OpenForms().size(), 1u);
    std::weak_ptr<TestForm> weak = a;
    // Gives up the test's own reference, so that the form can go away once it unloads. The weak
    // pointer then tells whether anything still holds it.
    a.reset();
    // The temporary from lock() keeps the form alive until the end of this statement, past the
    // handler that unloads it. The form is gone by the next line, and the following Get builds a
    // new one with empty text.
    weak.lock()->CommandButton1.Press();  // unloads from inside its own handler
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(ui.OpenForms().size(), 0u);
    EXPECT_EQ(forms.Get<TestForm>()->Text1.Text(), "");
    EXPECT_EQ(out.str(), "dialog TestForm \"Test\" opened\ndialog TestForm closed\n");
}

// A form whose Terminate fails, as a tool's clean-up may.
class FailingForm : public UserForm {
  public:
    // Raises from Terminate to show that a form still ends up unloaded, and leaves its ui, when
    // its clean-up fails.
    FailingForm() : UserForm("FailingForm", "Failing", 100, 100) {}
    void UserForm_Terminate() override { runtime::Raise(runtime::err::InvalidProcedureCall); }
};

// The shared instances belong to the ui they were made for: one made for a ui since let go is
// never shown through the next, and unloading them all unloads each even when one fails.
TEST(Forms, InstancesStayWithTheirUiAndAllUnloadPastAFailure) {
    std::ostringstream out1, out2;
    ScriptedUi ui1(out1), ui2(out2);
    FormInstances forms(&ui1);
    auto first = forms.Get<TestForm>();
    first->Show(vbModeless);
    // Changing the ui does not close the first form, which stays open on ui1. It does stop Get
    // from handing that form out, so the next call makes a new one attached to ui2.
    forms.SetUi(&ui2);
    auto second = forms.Get<TestForm>();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->AttachedUi(), &ui2);
    second->Show(vbModeless);
    EXPECT_EQ(ui1.OpenForms().size(), 1u);
    EXPECT_EQ(ui2.OpenForms().size(), 1u);
    EXPECT_EQ(forms.Get<TestForm>(), second);

    auto failing = forms.Get<FailingForm>();
    failing->Show(vbModeless);
    // The error from FailingForm still reaches the caller, but after the work is done: both forms
    // are unloaded, the count is 0 and ui2 has no open forms.
    EXPECT_EQ(runtime::ErrorOf([&] { forms.UnloadAll(); }), runtime::err::InvalidProcedureCall);
    EXPECT_TRUE(second->IsUnloaded());
    EXPECT_TRUE(failing->IsUnloaded());
    EXPECT_EQ(forms.Count(), 0u);
    EXPECT_EQ(ui2.OpenForms().size(), 0u);
}

TEST(Forms, EveryShowActivatesAndPagesHaveTheirDesignerNames) {
    std::ostringstream out;
    ScriptedUi ui(out);
    FormInstances forms(&ui);
    auto f = forms.Get<TestForm>();
    f->Show(vbModeless);
    f->Show(vbModeless);
    EXPECT_EQ(f->events, (Events{"Activate", "Activate"}));
    // Pages without given names are called "Page" plus the index counted from one, so index 1 is
    // "Page2". The last argument of the next MultiPage replaces these names, and an index past its
    // single page raises 380.
    EXPECT_EQ(f->MultiPage1.PageName(1), "Page2");
    MultiPage named{*f, "MultiPage2", {}, {"tab"}, {"General"}};
    EXPECT_EQ(named.PageName(0), "General");
    EXPECT_EQ(runtime::ErrorOf([&] { (void)named.PageName(1); }), 380);
}

TEST(Forms, TheBareFormTakesTheMouse) {
    auto f = std::make_shared<TestForm>();
    // The handler captures f by reference. A copy of the shared pointer stored inside the form
    // would make the form own itself, and it would never be freed.
    f->MouseMove = [&](int, int, double x, double) {
        f->events.push_back("UserForm_MouseMove " + std::to_string(int(x)));
    };
    f->Hover(7, 0);
    EXPECT_EQ(f->events, (Events{"UserForm_MouseMove 7"}));
}

}  // namespace
}  // namespace ui
