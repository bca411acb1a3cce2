// The conditional cell locator as a person meets it: single and double conditions, the three
// scopes, every hint, and every refusal leaving the workbook (and its selection) as it was.

#include "editing/dingwei.h"

#include <gtest/gtest.h>

#include <string>

#include "../tool/tool_fixture.h"
#include "../tool/workbook_snapshot.h"
#include "host/application.h"

namespace {

using editing::Dingwei;
using runtime::Variant;
using tool::testing::Snapshot;

// Builds the exact line the transcript keeps for one message box, final newline included, so a
// test that compares with it also proves that nothing else was printed.
std::string Hint(const std::string& text, int flags = 64,
                 const std::string& title = "【友情提示】") {
    return "msgbox flags=" + std::to_string(flags) + " title=\"" + title + "\" text=\"" + text +
           "\"\n";
}
const std::string kNotFound = Hint("未找到数据");
const std::string kClosed = "dialog Dingwei closed\n";

class DingweiTest : public tool::testing::ToolTest {
  protected:
    // Discards whatever opening the form printed, so the transcript a search returns holds only
    // its own output. A form that is still open is reused with the texts it had.
    std::shared_ptr<Dingwei> Open() {
        tool::OpenForm<Dingwei>(ctx);
        TakeTranscript();
        return forms.Existing<Dingwei>();
    }
    // One single-condition search; the transcript it printed.
    std::string Single(const std::string& op, const std::string& value,
                       const std::string& scope = "已用区域") {
        // The local pointer keeps the form object alive while a successful press closes and
        // unloads it.
        auto f = Open();
        f->ComboBox1.SetText(op);
        f->TextBox1.SetText(value);
        f->ComboBox2.SetText(scope);
        f->CommandButton1.Press();
        return TakeTranscript();
    }
    // One search between two bounds, inside or outside them. Success prints nothing because this
    // page leaves the form open, so an empty result means that cells were selected.
    std::string Double(const std::string& from, const std::string& to, bool inside,
                       const std::string& scope = "已用区域") {
        auto f = Open();
        f->TextBox2.SetText(from);
        f->TextBox3.SetText(to);
        (inside ? f->OptionButton1 : f->OptionButton2).Press();
        f->ComboBox3.SetText(scope);
        f->CommandButton2.Press();
        return TakeTranscript();
    }
    std::string Selected() { return app.Selection().Address(false, false); }
    bool IsOpen() { return forms.Existing<Dingwei>() != nullptr; }
};

TEST_F(DingweiTest, OpensOnTheFirstPageWithItsInitialTexts) {
    auto f = Open();
    EXPECT_EQ(f->ComboBox1.Text(), "＝");
    // The initial text is the full-width sign, while the list offers the half-width one, so no
    // list item counts as chosen.
    EXPECT_EQ(f->ComboBox1.ListIndex(), -1);
    EXPECT_EQ(f->ComboBox1.Items(), (std::vector<std::string>{">", "<", "=", "<>"}));
    EXPECT_EQ(f->ComboBox2.Text(), "已用区域");
    EXPECT_EQ(f->ComboBox3.Items(), (std::vector<std::string>{"已用区域", "可见区域", "选择区域"}));
    EXPECT_TRUE(f->OptionButton2.Value());
    EXPECT_FALSE(f->OptionButton1.Value());
    EXPECT_EQ(f->Top(), 10);

    // Every activation starts on the first page again.
    f->MultiPage1.SetValue(2);
    f->SetTop(200);
    // Opening an open form activates the same object, so f still shows the result: page 0 and top
    // 10 replace the 2 and 200 set above.
    tool::OpenForm<Dingwei>(ctx);
    EXPECT_EQ(f->MultiPage1.Value(), 0);
    EXPECT_EQ(f->Top(), 10);
}

TEST_F(DingweiTest, SelectsWhatMeetsTheConditionAndCloses) {
    R("A1").SetValue(50);
    R("B1").SetValue(70);
    R("A2").SetValue("abc");
    R("B2").SetValue(80);
    R("B3").SetValue(90);
    // Only 70, 80 and 90 qualify. The text abc in A2 and the empty A3 are left out, unlike the
    // number-like texts in the operator test.
    EXPECT_EQ(Single(">", "60"), kClosed);
    EXPECT_EQ(Selected(), "B1:B3");
    EXPECT_FALSE(IsOpen());

    // The next opening starts afresh; a search that finds nothing leaves form and selection.
    EXPECT_EQ(Open()->TextBox1.Text(), "");
    const auto before = Snapshot(app);
    EXPECT_EQ(Single(">", "100"), kNotFound);
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_TRUE(IsOpen());
    // The failed search left the form open, so this is the same form with its typed value, not a
    // fresh one as after the successful search.
    EXPECT_EQ(Open()->TextBox1.Text(), "100");
}

TEST_F(DingweiTest, OperatorsAgainstNumbersTextsAndDates) {
    R("A1").SetValue(100);
    // A1 displays 100.00, yet "=" with 100 and the pattern 10? both find it below, so the text
    // compared comes from the value and not from the display.
    R("A1").SetNumberFormat("0.00");
    R("A2").SetValue("'100");  // a text
    R("A3").SetValue(100);
    R("A3").SetNumberFormat("yyyy-mm-dd");  // a date, serial 100
    R("A4").SetValue("'5");
    R("A5").SetValue(-2);
    struct Case {
        const char *op, *value, *selected;  // "" when nothing is found
    };
    const Case cases[] = {
        {"＝", "100", "A1"},    // numeric equality: the date and the texts are not found
        {"=", "100", "A1:A2"},  // the half-width sign compares the texts
        {">", "100", "A2,A4"},  // texts are greater than every number
        {"<>", "100", "A2,A4:A5"},
        {"<", "100", "A5"},
        {"<", "-5", ""},
        {"＝", "1e2", "A1"},
        {"=", "-2", "A5"},
        {"like", "10?", "A1:A2"},  // an operator of none of the four
                                   // matches the pattern
        {"<>", "*", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.value);
        // Starts each case from a cell outside the data, so a search that finds nothing can be
        // seen to leave C1 selected.
        R("C1").Select();
        const std::string printed = Single(c.op, c.value);
        if (*c.selected) {
            EXPECT_EQ(printed, kClosed);
            EXPECT_EQ(Selected(), c.selected);
        } else {
            EXPECT_EQ(printed, kNotFound);
            EXPECT_EQ(Selected(), "C1");
            // A search without a result keeps the form open; unloading it gives the next case a
            // new form, as closing does after a success.
            forms.UnloadAll();
        }
    }
}

TEST_F(DingweiTest, PatternsFindTextsAndTheirOpposite) {
    R("A1").SetValue("王小明");
    R("A2").SetValue("李四");
    R("A4").SetValue("王五");
    R("B1").SetValue(5);
    EXPECT_EQ(Single("＝", "王*"), kClosed);
    EXPECT_EQ(Selected(), "A1,A4");
    // Every other cell of the used range, empty ones included.
    EXPECT_EQ(Single("<>", "王*"), kClosed);
    // The used range is A1:B4. Without A1 and A4 six cells remain, and the full rows A2:B2 and
    // A3:B3 are listed as separate areas.
    EXPECT_EQ(Selected(), "B1,A2:B2,A3:B3,B4");

    const auto before = Snapshot(app);
    // Ordering operators are refused for plain texts and patterns alike, in a box with flags 0 and
    // no title, unlike the other hints.
    EXPECT_EQ(Single("<", "abc"), Hint("文本定位只能用“等于”和“不等于”", 0, ""));
    EXPECT_EQ(Single(">", "王*"), Hint("文本定位只能用“等于”和“不等于”", 0, ""));
    EXPECT_EQ(Single("=", "[a"), kNotFound);  // a pattern the host refuses
    EXPECT_EQ(Snapshot(app), before);
}

TEST_F(DingweiTest, AnErrorValueIsSkippedAndMatchedByItsText) {
    R("A1").SetValue(Variant(runtime::ErrorValue::NA));
    R("A2").SetValue(70);
    R("A3").SetValue(Variant(runtime::ErrorValue::Div0));
    EXPECT_EQ(Single(">", "60"), kClosed);
    EXPECT_EQ(Selected(), "A2");
    EXPECT_EQ(Double("60", "80", true), "");
    EXPECT_EQ(Selected(), "A2");
    // In a Like pattern a bare # stands for one digit, so the brackets are needed to match the #
    // that begins an error's text.
    EXPECT_EQ(Single("=", "[#]N/A"), kClosed);
    EXPECT_EQ(Selected(), "A1");
    EXPECT_EQ(Single("=", "[#]*"), kClosed);
    EXPECT_EQ(Selected(), "A1,A3");
}

TEST_F(DingweiTest, DoubleConditionCountsBothBoundsEitherWayAndStaysOpen) {
    for (int i = 1; i <= 5; ++i) Sheet().Cells(i, 1).SetValue(i * 5);  // 5 10 15 20 25
    R("A6").SetValue("'15");
    EXPECT_EQ(Double("10", "20", true), "");
    // Both bounds belong to both results: 10 in A2 and 20 in A4 are found here and again by the
    // outside search below. The text 15 in A6 is found only outside.
    EXPECT_EQ(Selected(), "A2:A4");
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Double("10", "20", false), "");
    EXPECT_EQ(Selected(), "A1:A2,A4:A6");
    // The lower bound is its leading number.
    EXPECT_EQ(Double("12abc", "20", true), "");
    EXPECT_EQ(Selected(), "A3:A4");

    // One snapshot serves all the refusals below, so the selection must still be A3:A4 after the
    // last of them.
    const auto before = Snapshot(app);
    const std::string notBelow = Hint("起始值必须小于终止值。", 64, "Zestra2.0");
    // The start must be strictly below the end: 20 against 10 fails, and so does 10 against 10,
    // even for the outside search.
    EXPECT_EQ(Double("20", "10", true), notBelow);
    EXPECT_EQ(Double("10", "10", false), notBelow);
    EXPECT_EQ(Double("abc", "-1", false), notBelow);    // no leading number: 0
    EXPECT_EQ(Double("10", "20abc", true), kNotFound);  // the upper bound is no number
    EXPECT_EQ(Double("", "20", true), Hint("请填写完整再执行本工具。"));
    EXPECT_EQ(Double("10", "30", true, "全部"), kNotFound);  // a scope typed by hand
    EXPECT_EQ(Double("100", "200", true), kNotFound);
    EXPECT_EQ(Snapshot(app), before);
}

TEST_F(DingweiTest, TheThreeScopes) {
    R("A1:C3").SetValue(1);
    Sheet().Rows(2).SetHidden(true);
    EXPECT_EQ(Single("＝", "1", "可见区域"), kClosed);
    EXPECT_EQ(Selected(), "A1:C1,A3:C3");

    R("B1:C2").Select();
    EXPECT_EQ(Single("＝", "1", "选择区域"), kClosed);
    // Row 2 is still hidden, yet B2:C2 is found: the selection scope searches hidden cells, which
    // the visible scope skips.
    EXPECT_EQ(Selected(), "B1:C1,B2:C2");

    // The two-cell selection has to be made before the snapshot, because the snapshot includes the
    // selection.
    const auto before = [&] {
        R("A1:B1").Select();
        return Snapshot(app);
    }();
    EXPECT_EQ(Single("＝", "1", "选择区域"), Hint("这么小的区域？你还是手动操作吧！"));
    EXPECT_EQ(Single("＝", "1", "已用"), kNotFound);
    // A1:B1 is still selected and too small, but the answer is about the empty boxes, so
    // completeness is checked before the size of the selection.
    EXPECT_EQ(Single("", "", "选择区域"), Hint("请填写完整再执行本工具。"));
    EXPECT_EQ(Snapshot(app), before);
    app.SelectShape();
    const auto shape = Snapshot(app);
    EXPECT_EQ(Single("＝", "1", "选择区域"), Hint("请选择单元格区域！"));
    // Both pages refuse a selected shape with the same hint, and the shape stays selected.
    EXPECT_EQ(Double("0", "2", true, "选择区域"), Hint("请选择单元格区域！"));
    EXPECT_EQ(Snapshot(app), shape);
    EXPECT_EQ(app.SelectionTypeName(), "Rectangle");

    // With every used row hidden there are no visible cells to search.
    app.SelectShape("");
    Sheet().Rows(1).SetHidden(true);
    Sheet().Rows(3).SetHidden(true);
    EXPECT_EQ(Single("＝", "1", "可见区域"), kNotFound);
}

TEST_F(DingweiTest, AnEmptySheetIsRefusedBeforeTheScopeIsLookedAt) {
    app.SelectShape();
    const auto before = Snapshot(app);
    // On a filled sheet a selected shape with this scope gets the hint to select cells, as the
    // scope test shows. Here the hint about the empty sheet must win, on both pages.
    EXPECT_EQ(Single("＝", "1", "选择区域"), Hint("忽悠老夫？空表就不要选了。", 64, ""));
    EXPECT_EQ(Double("1", "2", true, "选择区域"), Hint("忽悠老夫？空表就不要选了。", 64, ""));
    EXPECT_EQ(Snapshot(app), before);
}

}  // namespace
