// The distinct values of a selection as one column from its first cell: reading order, exact
// comparison by kind, and the lists that cannot be written without losing data.

#include "transforms/unique_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tool/tool_fixture.h"
#include "../tool/workbook_snapshot.h"
#include "host/application.h"
#include "ui/json_text.h"

namespace transforms {
namespace {

using runtime::Date;
using runtime::ErrorValue;
using runtime::Variant;
using tool::testing::Snapshot;

// Put writes the input and Values reads the result back, so a test compares whole columns as lists
// of strings. The app, ctx and ui it works on come from ToolTest.
class UniqueValuesTest : public tool::testing::ToolTest {
  protected:
    // Writes the block row by row, texts as texts.
    void Put(std::string_view area, const std::vector<Variant>& values) {
        // The array takes its shape from the area, and values fill it in row order: for A1:B2 the
        // third value lands in A2. The area must hold at least as many cells as there are values.
        host::Range r = R(area);
        runtime::Array block(r.Rows().Count(), r.Columns().Count());
        // The leading apostrophe keeps a text a text when the host takes it in. Without it "1"
        // could become a number and "=SUM(A1)" a formula; the apostrophe does not show up in the
        // value read back.
        for (size_t i = 0; i < values.size(); ++i)
            block.Cells()[i] = values[i].IsText() ? Variant("'" + values[i].AsText()) : values[i];
        r.SetValue(Variant(std::move(block)));
    }
    // Debug spells out the kind as well as the value: texts are quoted, empty cells are "_" and
    // dates start with "date:". The text "1" and the number 1 therefore cannot pass for each
    // other.
    std::vector<std::string> Values(std::string_view area) {
        std::vector<std::string> out;
        for (host::Range cell : R(area)) out.push_back(cell.Value().Debug());
        return out;
    }
    // Builds the transcript line for the Yes/No question. The answer is "yes (default)" when
    // nothing was queued, as in the refusal cases below.
    std::string OrderQuestion(const char* answer) {
        return "msgbox flags=4 title=\"取值顺序\" text=" +
               ui::JsonQuote(std::string(kReadingOrderQuestion)) + " -> " + answer + "\n";
    }
};

TEST_F(UniqueValuesTest, OneColumnKeepsFirstOccurrencesWithoutAsking) {
    // The empty cell is skipped and "A" counts apart from "a". Three values remain, and the rest
    // of the selected column is emptied.
    Put("A1:A6", {"b", "a", "b", Variant(), "A", "a"});
    R("A1:A6").Select();
    ExtractUniqueValues(ctx);
    EXPECT_EQ(TakeTranscript(), "");
    EXPECT_EQ(Values("A1:A6"),
              (std::vector<std::string>{"\"b\"", "\"a\"", "\"A\"", "_", "_", "_"}));
    EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(UniqueValuesTest, ReadingOrderFollowsTheAnswer) {
    // The block reads 1 2 over 3 1. Yes goes down the columns, 1 3 2 1, and lists 1, 3, 2; No goes
    // along the rows, 1 2 3 1, and lists 1, 2, 3.
    struct Case {
        ui::Answer::Kind answer;
        const char* said;
        std::vector<std::string> list;
    } cases[] = {{ui::Answer::Kind::Yes, "yes", {"1", "3", "2", "_"}},
                 {ui::Answer::Kind::No, "no", {"1", "2", "3", "_"}}};
    for (const Case& c : cases) {
        R("A1:B4").Clear();
        Put("A1:B2", {1.0, 2.0, 3.0, 1.0});
        R("A1:B2").Select();
        ui.Queue({c.answer, ""});
        TakeTranscript();
        ExtractUniqueValues(ctx);
        EXPECT_EQ(TakeTranscript(), OrderQuestion(c.said));
        EXPECT_EQ(Values("A1:A4"), c.list) << c.said;
        EXPECT_EQ(Values("B1:B2"), (std::vector<std::string>{"_", "_"})) << c.said;
    }
}

TEST_F(UniqueValuesTest, ValuesOfDifferentKindsNeverMeet) {
    // A4 and A5 hold the same serial number, one as a date and one as a plain number, and both
    // must stay in the list. The repeated #N/A goes, moving later values up a row, and 0.0 and
    // -0.0 count as one value.
    R("A4").SetNumberFormat("yyyy-mm-dd");
    Put("A1:A13", {1.0, "1", true, Date{45292}, 45292.0, ErrorValue::NA, "TRUE", ErrorValue::NA,
                   ErrorValue::Div0, "=SUM(A1)", "0012", 0.0, -0.0});
    R("A1:A13").Select();
    ExtractUniqueValues(ctx);
    EXPECT_EQ(Values("A1:A13"), (std::vector<std::string>{
                                    "1", "\"1\"", "TRUE", "date:45292", "45292", "#N/A", "\"TRUE\"",
                                    "#DIV/0!", "\"=SUM(A1)\"", "\"0012\"", "0", "_", "_"}));
    // "=SUM(A1)" moved from A10 to A9 and must arrive there as text.
    EXPECT_FALSE(R("A9").HasFormula());
}

TEST_F(UniqueValuesTest, TextsFormattedAsTextStayAsTheyStand) {
    // In a cell formatted as text the apostrophe is part of the value. Put would add one more, so
    // the cells are set directly, and the list must neither lose the apostrophe nor turn "12" into
    // a number.
    R("A1:A3").SetNumberFormat("@");
    for (auto [cell, text] : {std::pair{"A1", "'x"}, {"A2", "12"}, {"A3", "'x"}})
        R(cell).SetValue(text);
    R("A1:A3").Select();
    ExtractUniqueValues(ctx);
    EXPECT_EQ(Values("A1:A3"), (std::vector<std::string>{"\"'x\"", "\"12\"", "_"}));
}

TEST_F(UniqueValuesTest, AreasInOrderFromTheFirstAreasCorner) {
    Put("C3:C4", {"x", "y"});
    Put("E1:E2", {"y", "z"});
    // Areas are read in the order selected, not by place on the sheet, so "x" comes first although
    // E1 lies higher. The list starts at C3 and runs one cell past the selection into C5.
    R("C3:C4,E1:E2").Select();
    ui.Queue({ui::Answer::Kind::Yes, ""});
    ExtractUniqueValues(ctx);
    EXPECT_EQ(Values("C3:C5"), (std::vector<std::string>{"\"x\"", "\"y\"", "\"z\""}));
    EXPECT_EQ(Values("E1:E2"), (std::vector<std::string>{"_", "_"}));
}

TEST_F(UniqueValuesTest, LongerListContinuesOverEmptyCellsBelow) {
    Put("A1:B2", {"p", "q", "r", "s"});
    // Four values from A1 need A3 and A4 below the selection. B4 is in the same row but outside
    // the list's column, so it neither blocks the list nor changes.
    R("B4").SetValue("beside");
    R("A1:B2").Select();
    ui.Queue({ui::Answer::Kind::No, ""});
    ExtractUniqueValues(ctx);
    EXPECT_EQ(Values("A1:A4"), (std::vector<std::string>{"\"p\"", "\"q\"", "\"r\"", "\"s\""}));
    EXPECT_EQ(R("B4").Value(), Variant("beside"));
}

TEST_F(UniqueValuesTest, RefusalsChangeNothing) {
    // The first two cases are refused before the question is asked. The other three ask first, and
    // the list's length then decides: four values from A1 reach A4, and from A65535 they would
    // need rows beyond 65536.
    struct Case {
        const char* what;
        const char* selection;
        std::function<void()> arrange;
        std::string transcript;
    } cases[] = {
        {"one cell", "A1", [] {},
         "msgbox flags=64 title=\"\" text=" + ui::JsonQuote(std::string(kPickUniqueRange)) + "\n"},
        {"no range", "A1:B2", [&] { app.SelectShape(); },
         "msgbox flags=64 title=\"\" text=" + ui::JsonQuote(std::string(kPickUniqueRange)) + "\n"},
        {"a filled cell below", "A1:B2", [&] { R("A4").SetValue("keep"); },
         OrderQuestion("yes (default)") +
             "msgbox flags=64 title=\"Zestra2.0\" text=\"唯一值列表会覆盖选区之外的非空单元格 "
             "A4，本程序拒绝执行！\"\n"},
        {"a formula showing nothing below", "A1:B2", [&] { R("A3").SetFormula("=\"\""); },
         OrderQuestion("yes (default)") +
             "msgbox flags=64 title=\"Zestra2.0\" text=\"唯一值列表会覆盖选区之外的非空单元格 "
             "A3，本程序拒绝执行！\"\n"},
        {"past the last row", "A65535:B65536", [] {},
         OrderQuestion("yes (default)") +
             "msgbox flags=64 title=\"Zestra2.0\" text=\"共有 4 个唯一值，从 A65535 "
             "向下写不下（超出工作表的最后一行），本程序拒绝执行！\"\n"},
    };
    for (const Case& c : cases) {
        R("A1:B5").Clear();
        R("A65535:B65536").Clear();
        Put("A1:B2", {"p", "q", "r", "s"});
        Put("A65535:B65536", {"p", "q", "r", "s"});
        R(c.selection).Select();
        // Runs after Select because the shape case has to replace the range selection, and before
        // the snapshot so that its own edits are not counted as changes.
        c.arrange();
        const auto before = Snapshot(app);
        TakeTranscript();
        ExtractUniqueValues(ctx);
        EXPECT_EQ(TakeTranscript(), c.transcript) << c.what;
        EXPECT_EQ(Snapshot(app), before) << c.what;
        EXPECT_TRUE(app.ScreenUpdating()) << c.what;
        app.SelectShape("");
    }
}

}  // namespace
}  // namespace transforms
