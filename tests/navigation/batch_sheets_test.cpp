// The batch-sheet dialog as a person meets it: the controls' small events, the count check,
// where each mode puts its sheets (also with a chart sheet in front), names from cells, and the
// ways out that must leave the workbook as it was.

#include "navigation/batch_sheets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../tool/workbook_snapshot.h"
#include "highlight/selection_highlight.h"
#include "host/format_conditions.h"
#include "sheets_fixture.h"
#include "tool/context.h"

namespace {

using navigation::NEWSHTSS;
using tool::testing::Snapshot;

class BatchSheetsTest : public navigation::testing::SheetsTest {
  protected:
    std::shared_ptr<NEWSHTSS> Open() {
        tool::OpenForm<NEWSHTSS>(ctx);
        return forms.Existing<NEWSHTSS>();
    }
    // Sets the dialog as a person would: new or copy, by count (a text) or from cells, after or
    // before; then clicks the button.
    void Run(bool copy, const std::string& count, bool after) {
        auto f = Open();
        (copy ? f->OptionButton6 : f->OptionButton5).Press();
        if (count.empty())
            f->OptionButton3.Press();
        else
            f->TextBox1.SetText(count);
        (after ? f->OptionButton2 : f->OptionButton1).Press();
        f->Image1.Hover(1, 1);
        f->Image2.Press();
    }
    void PutNames(const std::string& address, std::initializer_list<const char*> names) {
        host::Range range = app.Range(address);
        auto cell = range.begin();
        for (const char* n : names) (*cell++).SetValue(runtime::Variant(n));
    }
    bool FormOpen() { return forms.Existing<NEWSHTSS>() != nullptr; }
};

TEST_F(BatchSheetsTest, TheControlsFollowThePerson) {
    auto f = Open();
    EXPECT_FALSE(f->Image2.Visible());
    f->Image1.Hover(5, 5);
    EXPECT_TRUE(f->Image2.Visible());
    f->Hover(100, 90);
    EXPECT_FALSE(f->Image2.Visible());

    f->SpinButton1.SetValue(300);
    EXPECT_EQ(f->TextBox1.Text(), "254");  // the spin button stops at 254
    f->TextBox1.SetText("9");
    EXPECT_EQ(f->SpinButton1.Value(), 254);  // typing does not move the spin button

    f->OptionButton3.Press();
    for (const ui::Control* c :
         {(ui::Control*)&f->TextBox1, (ui::Control*)&f->SpinButton1, (ui::Control*)&f->Label3})
        EXPECT_FALSE(c->Visible()) << c->Name();
    EXPECT_TRUE(f->Label2.Visible());
    EXPECT_TRUE(f->OptionButton5.Visible());
    f->OptionButton4.Press();
    EXPECT_TRUE(f->TextBox1.Visible() && f->SpinButton1.Visible() && f->Label3.Visible());
    EXPECT_FALSE(f->OptionButton3.Value());
    EXPECT_TRUE(f->OptionButton2.Value());  // the other frames keep their own choice
}

TEST_F(BatchSheetsTest, TheInitialSettingsAddOneSheetAfterTheActiveOne) {
    Book("A X B", "X");
    auto f = Open();
    f->Image2.Press();
    EXPECT_EQ(Order(), "A X new B");
    EXPECT_EQ(app.ActiveSheet().Name(), "X");
    EXPECT_FALSE(FormOpen());
    EXPECT_TRUE(app.ScreenUpdating());
    EXPECT_EQ(TakeTranscript(),
              "dialog NEWSHTSS \"新建/复制工作表选项\" opened\n"
              "dialog NEWSHTSS closed\n");
}

TEST_F(BatchSheetsTest, OnlyAWholeCountFromOneTo255IsTaken) {
    Book("X", "X");
    for (const char* refused : {"256", "0", "-3", "2.5", "", "abc", "1e3"}) {
        SCOPED_TRACE(refused);
        auto before = Snapshot(app);
        auto f = Open();
        f->TextBox1.SetText(refused);
        f->Image2.Press();
        EXPECT_EQ(Snapshot(app), before);
        EXPECT_NE(TakeTranscript().find("msgbox flags=64 title=\"【友情提示】\" "
                                        "text=\"一次插入工作表数不可大于255个。\""),
                  std::string::npos);
        // Hidden, not closed: the next opening shows the dialog as it was left.
        ASSERT_TRUE(FormOpen());
        EXPECT_FALSE(f->IsVisible());
        EXPECT_EQ(Open()->TextBox1.Text(), refused);
    }
    auto f = Open();
    f->TextBox1.SetText("255");
    f->Image2.Press();
    EXPECT_EQ(app.Sheets().Count(), 256);
    EXPECT_EQ(app.Sheets().Item(1).Name(), "X");
}

// Every mode with both placements, on X with a chart sheet in front of it, and on a last sheet.
TEST_F(BatchSheetsTest, EachModeLandsRightBeforeOrAfterTheActiveSheet) {
    struct Case {
        bool copy;
        const char* count;  // empty: from the cells A1:A3 (Jan, Feb, Mar)
        bool after;
        const char* layout;
        const char* order;
    };
    const Case cases[] = {
        {false, "2", true, "A C* X B", "A C X new new B"},
        {false, "2", false, "A C* X B", "A C new new X B"},
        {true, "3", true, "A C* X B", "A C X X (2) X (3) X (4) B"},
        {true, "3", false, "A C* X B", "A C X (2) X (3) X (4) X B"},
        {false, "", true, "A C* X B", "A C X Jan Feb Mar B"},
        {false, "", false, "A C* X B", "A C Jan Feb Mar X B"},
        {true, "", true, "A C* X B", "A C X Jan Feb Mar B"},
        {true, "", false, "A C* X B", "A C Jan Feb Mar X B"},
        {false, "1", true, "C* A X", "C A X new"},
        {true, "2", true, "C* A X", "C A X X (2) X (3)"},
        {false, "", true, "C* A X", "C A X Jan Feb Mar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.copy ? "copy " : "new ") + c.count +
                     (c.after ? " after " : " before ") + c.layout);
        app.Workbooks().Add();
        Book(c.layout, "X");
        PutNames("A1:A3", {"Jan", "Feb", "Mar"});
        app.Range("A1:A3").Select();
        ui.Queue(ui::Answer::FromWord("ok"));  // the range prompt offers the selection
        Run(c.copy, c.count, c.after);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(app.ActiveSheet().Name(), "X");
        EXPECT_FALSE(FormOpen());
        EXPECT_TRUE(app.ScreenUpdating());
    }
}

TEST_F(BatchSheetsTest, CopiesFromCellsLoseTheNameCellsAndKeepTheRest) {
    Book("X", "X");
    PutNames("A1:A2", {"Jan", "Feb"});
    app.Range("B1").SetValue(runtime::Variant(42));
    app.Range("A1:A2").Select();
    Run(true, "", true);
    EXPECT_NE(TakeTranscript().find("inputbox title=\"工作表名\" prompt=\"请选择区域\" "
                                    "default=\"$A$1:$A$2\" -> \"$A$1:$A$2\" (default)"),
              std::string::npos);
    EXPECT_EQ(Order(), "X Jan Feb");
    for (const char* copy : {"Jan", "Feb"}) {
        auto sheet = app.Sheets().Item(copy);
        EXPECT_TRUE(sheet.Range("A1").Value().IsEmpty() && sheet.Range("A2").Value().IsEmpty())
            << copy;
        EXPECT_EQ(sheet.Range("B1").Value(), runtime::Variant(42)) << copy;
    }
    EXPECT_EQ(app.Sheets().Item("X").Range("A1").Value(), runtime::Variant("Jan"));
}

TEST_F(BatchSheetsTest, CopiesLeaveTheSelectionHighlightBehind) {
    Book("X", "X");
    app.Range("A1:C3").FormatConditions().Add(2, 0, "TRUE").SetOwner(highlight::kConditionOwner);
    app.Range("B2").FormatConditions().Add(2, 0, "=B2>1");  // the person's own
    Run(true, "2", true);
    EXPECT_EQ(Order(), "X X (2) X (3)");
    for (const char* copy : {"X (2)", "X (3)"}) {
        auto conditions = app.Sheets().Item(copy).Cells().FormatConditions();
        ASSERT_EQ(conditions.Count(), 1) << copy;
        EXPECT_EQ(conditions.Item(1).Formula1(), "=B2>1");
    }
    EXPECT_EQ(app.Sheets().Item("X").Cells().FormatConditions().Count(), 2);
}

TEST_F(BatchSheetsTest, ANameTheHostRefusesKeepsTheDefaultName) {
    Book("X", "X");
    // Several areas are read area by area, each row by row; the texts are the displayed ones.
    PutNames("A1:B1", {"Jan", "a/b"});
    PutNames("D5:D6", {"Jan", "x"});
    app.Range("D6").SetValue(runtime::Variant(0.5));
    app.Range("D6").SetNumberFormat("0%");
    ui.Queue(ui::Answer::FromWord("range:A1:B1,D5:D6"));
    Run(false, "", true);
    EXPECT_EQ(Order(), "X Jan new new 50%");
}

TEST_F(BatchSheetsTest, AnEmptyCellOrACancelChangesNothing) {
    Book("A X", "X");
    PutNames("A1:A5", {"Jan", "Feb", "", "Apr", "May"});
    app.Range("A3").ClearContents();
    app.Range("A1:A5").Select();
    const auto before = Snapshot(app);
    for (bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "new");
        ui.Queue(ui::Answer::FromWord("ok"));
        Run(copy, "", true);
        EXPECT_EQ(Snapshot(app), before);  // not even the two sheets before the empty cell
        EXPECT_FALSE(FormOpen());
        EXPECT_TRUE(app.ScreenUpdating());
        std::string t = TakeTranscript();
        EXPECT_NE(t.find("msgbox flags=64 title=\"Zestra2.0\" text=\"不能选择空白单元格！\""),
                  std::string::npos);

        // Cancel on the range prompt ends quietly.
        ui.Queue(ui::Answer::FromWord("cancel"));
        Run(copy, "", false);
        EXPECT_EQ(Snapshot(app), before);
        EXPECT_FALSE(FormOpen());
        EXPECT_EQ(TakeTranscript().find("msgbox"), std::string::npos);
    }
}

}  // namespace
