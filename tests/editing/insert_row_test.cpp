// Interval insertion as a person meets it: the span proposed from the selection, every entry
// checked as it is typed, the insertions themselves, and every refusal at OK leaving the
// workbook as it was.

#include "editing/insert_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tool/tool_fixture.h"
#include "../tool/workbook_snapshot.h"
#include "host/application.h"
#include "runtime/numeric.h"

namespace {

using editing::InsertRow;
using tool::testing::Snapshot;

class InsertRowTest : public tool::testing::ToolTest {
  protected:
    std::shared_ptr<InsertRow> Open() {
        tool::OpenForm<InsertRow>(ctx);
        TakeTranscript();
        return forms.Existing<InsertRow>();
    }
    // The four boxes, set as a person types them.
    std::shared_ptr<InsertRow> OpenWith(const std::string& s, const std::string& e,
                                        const std::string& n, const std::string& m,
                                        bool columns = false) {
        auto f = Open();
        if (columns) f->B.Press();
        f->Text1.SetText(s);
        f->Text2.SetText(e);
        f->Text3.SetText(n);
        f->Text4.SetText(m);
        TakeTranscript();
        return f;
    }
    // Column A (or row 1) numbered 1, 2, 3, ... from the first line.
    void Number(int lines, bool columns = false) {
        for (int i = 1; i <= lines; ++i)
            (columns ? Sheet().Cells(1, i) : Sheet().Cells(i, 1)).SetValue(i);
    }
    // What column A (or row 1) holds, "_" for an empty cell.
    std::string Lines(int count, bool columns = false) {
        std::string out;
        for (int i = 1; i <= count; ++i) {
            auto v = (columns ? Sheet().Cells(1, i) : Sheet().Cells(i, 1)).Value();
            out += (i > 1 ? " " : "") + (v.IsEmpty() ? std::string("_") : runtime::CStr(v));
        }
        return out;
    }
    bool IsOpen() { return forms.Existing<InsertRow>() != nullptr; }
};

TEST_F(InsertRowTest, ProposesTheSpanFromTheSelectionInEitherWording) {
    R("C3:C12").Select();
    auto f = Open();
    EXPECT_EQ(f->Text1.Text(), "3");
    EXPECT_EQ(f->Text2.Text(), "12");
    EXPECT_EQ(f->Text3.Text(), "");
    EXPECT_TRUE(f->A.Value());

    f->Text3.SetText("80");  // accepted for rows, kept when the wording changes
    R("B3:F3").Select();
    f->B.Press();
    EXPECT_EQ(f->Text1.Text(), "2");
    EXPECT_EQ(f->Text2.Text(), "6");
    EXPECT_EQ(f->Text3.Text(), "80");
    EXPECT_EQ(f->Label2.Caption() + f->Label4.Caption() + f->Label7.Caption() + f->Label9.Caption(),
              "列开始列结束列列");
    EXPECT_EQ(TakeTranscript(), "");

    // A selection of several areas counts its first area.
    R("B5:B6,D1:D9").Select();
    f->A.Press();
    EXPECT_EQ(f->Text1.Text() + " " + f->Text2.Text(), "5 6");
    EXPECT_EQ(f->Label2.Caption() + f->Label4.Caption() + f->Label7.Caption() + f->Label9.Caption(),
              "行开始行结束行行");
}

TEST_F(InsertRowTest, AShapeSelectedLeavesTheSpanEmptyAndOkAsksForEverything) {
    app.SelectShape();
    auto f = Open();
    EXPECT_EQ(f->Text1.Text() + f->Text2.Text(), "");
    const auto before = Snapshot(app);
    f->Command1.Press();
    EXPECT_EQ(TakeTranscript(), "msgbox flags=64 title=\"Zestra2.0\" text=\"请输入完整.\"\n");
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_TRUE(IsOpen());
}

TEST_F(InsertRowTest, EveryBoxIsCheckedAsItIsTyped) {
    struct Case {
        bool columns;
        const char* box;
        const char* typed;
        const char* message;  // "" when accepted
        const char* after;
    };
    const Case cases[] = {
        {false, "Text3", "0", "请输入1----100之间的数值。", "1"},
        {false, "Text3", "101", "请输入1----100之间的数值。", "1"},
        {false, "Text3", "abc", "请输入1----100之间的数值。", "1"},
        {false, "Text3", "100", "", "100"},
        {true, "Text3", "60", "请输入1----50之间的数值。", "1"},
        {true, "Text4", "51", "请输入1----50之间的数值。", "1"},
        {false, "Text4", "2.5", "", "2.5"},  // fractions pass the check on typing
        {false, "Text2", "1", "请输入2----100000之间的数值。", "2"},
        {false, "Text2", "100000", "", "100000"},
        {true, "Text2", "257", "请输入2----256之间的数值。", "2"},
        {false, "Text1", "99999", "", "99999"},
        {false, "Text1", "100000", "请输入1----99999之间的数值。", "1"},
        {true, "Text1", "256", "请输入1----255之间的数值。", "1"},
        {false, "Text1", "", "请输入1----99999之间的数值。",
         "1"},  // a filled box cannot be emptied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed + (c.columns ? " columns" : " rows"));
        auto f = Open();
        if (c.columns) f->B.Press();
        auto& box = *static_cast<ui::TextBox*>(f->FindControl(c.box));
        box.SetText("7");
        TakeTranscript();
        box.SetText(c.typed);
        const std::string expected =
            *c.message ? "msgbox flags=0 title=\"\" text=\"" + std::string(c.message) + "\"\n" : "";
        EXPECT_EQ(TakeTranscript(), expected);
        EXPECT_EQ(box.Text(), c.after);
        f->Unload();
    }
}

TEST_F(InsertRowTest, InsertsAfterEveryBlockFromTheTopDown) {
    struct Case {
        const char *s, *e, *n, *m;
        bool columns;
        const char* lines;  // the first lines afterwards
    };
    const Case cases[] = {
        // One blank row at 3, 6, 9, 12 and 15; row 11 onwards moved down by 5.
        {"1", "10", "2", "1", false, "1 2 _ 3 4 _ 5 6 _ 7 8 _ 9 10 _ 11 12"},
        // The last block is rows 9 and 10; the blank row follows row 10.
        {"1", "9", "2", "1", false, "1 2 _ 3 4 _ 5 6 _ 7 8 _ 9 10 _ 11 12"},
        // A single insertion: two rows at row 8.
        {"5", "6", "3", "2", false, "1 2 3 4 5 6 7 _ _ 8 9"},
        // Two blank columns after each of A to F.
        {"1", "6", "1", "2", true, "1 _ _ 2 _ _ 3 _ _ 4 _ _ 5 _ _ 6 _ _ 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " " + c.e + " " + c.n + " " + c.m);
        Sheet().Cells().Clear();
        Number(20, c.columns);
        int repaints = 0;
        auto watch = app.ScreenRefresh.Attach([&] { ++repaints; });
        auto f = OpenWith(c.s, c.e, c.n, c.m, c.columns);
        f->Command1.Press();
        EXPECT_EQ(TakeTranscript(), "dialog InsertRow closed\n");
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(repaints, 1);
        EXPECT_TRUE(app.ScreenUpdating());
        const std::string expected = c.lines;
        const int count = int(std::count(expected.begin(), expected.end(), ' ')) + 1;
        EXPECT_EQ(Lines(count, c.columns), expected);
    }
}

TEST_F(InsertRowTest, RefusalsAtOkChangeNothingAndKeepTheFormOpen) {
    struct Case {
        const char* what;
        const char *s, *e, *n, *m;
        bool columns;
        const char* message;
    };
    const Case cases[] = {
        {"span of one row", "7", "7", "1", "1", false, "终止行必须大于起始行！"},
        {"end above start", "9", "8", "1", "1", false, "终止行必须大于起始行！"},
        {"a fraction of a row", "1", "2.5", "1", "1", false, "请输入2----100000之间的数值。"},
        {"a fraction of a block", "1", "10", "1.5", "1", false, "请输入1----100之间的数值。"},
        {"a whole count in exponent form", "1", "10", "2", "0.5e1", false, ""},
        {"beyond the last row", "65537", "70000", "1", "1", false, "请输入1----99999之间的数值。"},
        {"a text read two ways", "1", "2,000", "2", "1", false, "请输入2----100000之间的数值。"},
        {"past the last row", "1", "65536", "1", "1", false,
         "插入后会超出工作表的最后一行，请缩小起止范围或减少插入的行数。"},
        {"past the last column", "1", "256", "1", "1", true,
         "插入后会超出工作表的最后一列，请缩小起止范围或减少插入的列数。"},
        {"a fraction of a column", "1.5", "6", "1", "1", true, "请输入1----255之间的数值。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Number(20, c.columns);
        auto f = OpenWith(c.s, c.e, c.n, c.m, c.columns);
        if (!*c.message) {
            // "0.5e1" is the whole number 5: accepted, and five rows follow each block.
            f->Command1.Press();
            EXPECT_EQ(Lines(8), "1 2 _ _ _ _ _ 3");
            continue;
        }
        const auto before = Snapshot(app);
        f->Command1.Press();
        EXPECT_EQ(TakeTranscript(),
                  "msgbox flags=64 title=\"Zestra2.0\" text=\"" + std::string(c.message) + "\"\n");
        EXPECT_EQ(Snapshot(app), before);
        EXPECT_TRUE(IsOpen());
        EXPECT_TRUE(app.ScreenUpdating());
        f->Unload();
    }
}

TEST_F(InsertRowTest, DataAtTheEndOfTheSheetIsCheckedBeforeTheFirstInsertion) {
    Number(10);
    // Five insertions of two rows push the last ten rows off the sheet.
    Sheet().Cells(65527, 3).SetValue("尾");
    auto f = OpenWith("1", "10", "2", "2");
    const auto before = Snapshot(app);
    f->Command1.Press();
    EXPECT_EQ(TakeTranscript(),
              "msgbox flags=64 title=\"Zestra2.0\" text=\"插入需要工作表末尾的10行"
              "为空，请先清除那里的数据。没有插入任何行。\"\n");
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_TRUE(IsOpen());

    // One row lower the data stays on the sheet.
    Sheet().Cells(65527, 3).Clear();
    Sheet().Cells(65526, 3).SetValue("尾");
    f->Command1.Press();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(runtime::CStr(Sheet().Cells(65536, 3).Value()), "尾");
    EXPECT_EQ(Lines(8), "1 2 _ _ 3 4 _ _");
}

TEST_F(InsertRowTest, AChartSheetIsRefused) {
    host::SheetAddOptions chart;
    chart.Type = host::xlChart;
    app.Sheets().Add(chart);
    auto f = OpenWith("1", "10", "2", "1");
    const auto before = Snapshot(app);
    f->Command1.Press();
    EXPECT_EQ(TakeTranscript(),
              "msgbox flags=64 title=\"Zestra2.0\" text=\"当前是图表工作表，"
              "不能插入行或列。请先选择一张工作表。\"\n");
    EXPECT_EQ(Snapshot(app), before);
}

TEST_F(InsertRowTest, AHostRefusalMidwayStopsWithItsMessageAndTurnsScreenUpdatingOn) {
    Number(10);
    // Rows 4:5 hold one array formula; after the first insertion (row 3) the second one, at
    // row 6, would cut it.
    R("B4:B5").SetFormulaArray("={1;2}");
    auto f = OpenWith("1", "10", "2", "1");
    f->Command1.Press();
    EXPECT_EQ(TakeTranscript(),
              "msgbox flags=64 title=\"Zestra2.0\" text=\"You can't change part of an array.\"\n");
    EXPECT_TRUE(app.ScreenUpdating());
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(Lines(6), "1 2 _ 3 4 5");  // the insertion made before stays

    // A protected sheet refuses the first insertion: nothing changes.
    Sheet().Protect();
    const auto before = Snapshot(app);
    f->Command1.Press();
    EXPECT_NE(TakeTranscript().find("protected sheet"), std::string::npos);
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_TRUE(app.ScreenUpdating());
}

}  // namespace
