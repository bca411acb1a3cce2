// Clearing and marking repeated values in one column: the refusals, the work column within the
// used range, what is cleared or marked and what stays exactly as it was.

#include "transforms/duplicate_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tool/tool_fixture.h"
#include "../tool/workbook_snapshot.h"
#include "host/application.h"
#include "host/cell_format.h"
#include "host/format_constants.h"
#include "ui/json_text.h"

namespace transforms {
namespace {

using runtime::Variant;
using tool::testing::Snapshot;

class DuplicateCommandsTest : public tool::testing::ToolTest {
  protected:
    // Writes the values down from `top`, texts as texts.
    void Column(std::string_view top, const std::vector<Variant>& values) {
        runtime::Array block(int(values.size()), 1);
        for (size_t i = 0; i < values.size(); ++i)
            block(int(i) + 1, 1) =
                values[i].IsText() ? Variant("'" + values[i].AsText()) : values[i];
        R(top).Resize(int(values.size()), 1).SetValue(Variant(std::move(block)));
    }
    std::vector<std::string> Values(std::string_view area) {
        std::vector<std::string> out;
        for (host::Range cell : R(area)) out.push_back(cell.Value().Debug());
        return out;
    }
    bool Marked(std::string_view cell) {
        auto b = R(cell).Borders(host::xlDiagonalDown);
        return b.LineStyle() == host::xlDash && b.Weight() == host::xlMedium && b.ColorIndex() == 3;
    }
    std::vector<std::string> Marks(std::string_view area) {
        std::vector<std::string> out;
        for (host::Range cell : R(area))
            if (Marked(cell.Address(false, false))) out.push_back(cell.Address(false, false));
        return out;
    }
    std::string MarkedLine() {
        return "msgbox flags=0 title=\"Zestra2.0\" text=" +
               ui::JsonQuote(std::string(kMarkedMessage)) + "\n";
    }
};

TEST_F(DuplicateCommandsTest, RefusalsChangeNothing) {
    Column("A1", {"a", "a", "b"});
    R("B1").SetValue("a");
    struct Case {
        const char* selection;
        std::string_view message;
    } cases[] = {{"A2", kPickLargerRange}, {"A1:B3", kOneColumnOnly}, {"A:B", kOneColumnOnly}};
    for (auto tool : {ClearColumnDuplicates, MarkDuplicates}) {
        for (const Case& c : cases) {
            R(c.selection).Select();
            const auto before = Snapshot(app);
            TakeTranscript();
            tool(ctx);
            EXPECT_EQ(TakeTranscript(), "msgbox flags=64 title=\"Zestra2.0\" text=" +
                                            ui::JsonQuote(std::string(c.message)) + "\n")
                << c.selection;
            EXPECT_EQ(Snapshot(app), before) << c.selection;
            EXPECT_TRUE(app.ScreenUpdating());
        }
    }
}

TEST_F(DuplicateCommandsTest, SelectionOutsideTheUsedRangeChangesNothing) {
    Column("A1", {"a", "a"});
    for (auto tool : {ClearColumnDuplicates, MarkDuplicates}) {
        R("D5:D9").Select();
        const auto before = Snapshot(app);
        TakeTranscript();
        tool(ctx);
        EXPECT_EQ(TakeTranscript(), "");
        EXPECT_EQ(Snapshot(app), before);
        EXPECT_TRUE(app.ScreenUpdating());
    }
}

TEST_F(DuplicateCommandsTest, ClearEmptiesLaterOccurrencesOnly) {
    Column("A1", {"a", "b", "A", "a", "c", Variant(), "b"});
    R("A1:A7").Select();
    ClearColumnDuplicates(ctx);
    EXPECT_EQ(Values("A1:A7"),
              (std::vector<std::string>{"\"a\"", "\"b\"", "_", "_", "\"c\"", "_", "_"}));
    EXPECT_EQ(app.Selection().Address(), "$A$1");
    EXPECT_EQ(TakeTranscript(), "");
}

TEST_F(DuplicateCommandsTest, ClearTouchesOnlyTheRepeats) {
    // Formulas that stay keep their formula; the format of a cleared repeat stays too.
    R("B1").SetFormula("=1+1");
    Column("B2", {"x", 2.0, "X"});
    R("B4").SetNumberFormat("0.00");
    R("B5").SetFormula("=B2&\"y\"");
    R("B7").SetValue(2);  // below the selection
    R("B1:B5").Select();
    ClearColumnDuplicates(ctx);
    EXPECT_EQ(R("B1").Formula().Debug(), "\"=1+1\"");
    EXPECT_EQ(R("B2").Value().Debug(), "\"x\"");
    EXPECT_TRUE(R("B3").Value().IsEmpty());
    EXPECT_TRUE(R("B4").Value().IsEmpty());
    EXPECT_EQ(R("B4").NumberFormat(), "0.00");
    EXPECT_EQ(R("B5").Formula().AsText(), "=B2&\"y\"");
    EXPECT_EQ(R("B7").Value().Debug(), "2");
}

TEST_F(DuplicateCommandsTest, WholeColumnStartsAtTheUsedRangesFirstRow) {
    R("A2").SetValue("other");
    Column("C3", {"k", "k", "m", "k"});
    R("C:C").Select();
    ClearColumnDuplicates(ctx);
    EXPECT_EQ(Values("C3:C6"), (std::vector<std::string>{"\"k\"", "_", "\"m\"", "_"}));
    EXPECT_EQ(app.Selection().Address(), "$C$2");
}

TEST_F(DuplicateCommandsTest, IdNumbersAndPatternsAreValues) {
    Column("A1", {"110105194912310021", "110105194912310022", "a*", "abc", "?", ">5", 7.0,
                  "110105194912310021", "A*", 12.0, "12"});
    R("A1:A11").Select();
    ClearColumnDuplicates(ctx);
    EXPECT_EQ(Values("A1:A11"), (std::vector<std::string>{
                                    "\"110105194912310021\"", "\"110105194912310022\"", "\"a*\"",
                                    "\"abc\"", "\"?\"", "\">5\"", "7", "_", "_", "12", "_"}));
}

TEST_F(DuplicateCommandsTest, ClearRefusesMergedCellsInTheColumn) {
    Column("A1", {"a", "a", "b", "b"});
    R("A3:A4").Merge();
    R("A1:A4").Select();
    const auto before = Snapshot(app);
    TakeTranscript();
    ClearColumnDuplicates(ctx);
    EXPECT_EQ(TakeTranscript(), "msgbox flags=64 title=\"Zestra2.0\" text=" +
                                    ui::JsonQuote(std::string(kMergedInColumn)) + "\n");
    EXPECT_EQ(Snapshot(app), before);
}

TEST_F(DuplicateCommandsTest, ColumnLongerThanSixteenBitsIsHandledWhole) {
    const int n = 40000;
    runtime::Array block(n, 1);
    for (int i = 1; i <= n; ++i) block(i, 1) = double(i <= 35000 ? i : i - 35000);
    R("A1").Resize(n, 1).SetValue(Variant(std::move(block)));
    R("A:A").Select();
    ClearColumnDuplicates(ctx);
    EXPECT_EQ(R("A35000").Value().Debug(), "35000");
    EXPECT_TRUE(R("A35001").Value().IsEmpty());
    EXPECT_TRUE(R("A40000").Value().IsEmpty());
    EXPECT_EQ(app.WorksheetFunction().CountA(R("A:A")), 35000);
}

TEST_F(DuplicateCommandsTest, MarkDrawsTheDiagonalOnRepeatsAndChangesNoValue) {
    Column("A1", {"a", "b", "A", "a", "c"});
    R("A3").Borders(host::xlEdgeLeft).SetLineStyle(host::xlContinuous);
    R("A1:A5").Select();
    MarkDuplicates(ctx);
    EXPECT_EQ(Marks("A1:A5"), (std::vector<std::string>{"A3", "A4"}));
    EXPECT_EQ(Values("A1:A5"),
              (std::vector<std::string>{"\"a\"", "\"b\"", "\"A\"", "\"a\"", "\"c\""}));
    EXPECT_EQ(R("A3").Borders(host::xlEdgeLeft).LineStyle(), host::xlContinuous);
    EXPECT_EQ(R("A3").Borders(host::xlDiagonalUp).LineStyle(), host::xlLineStyleNone);
    EXPECT_EQ(app.Selection().Address(), "$A$1");
    EXPECT_TRUE(app.ScreenUpdating());
    EXPECT_EQ(TakeTranscript(), MarkedLine());
}

TEST_F(DuplicateCommandsTest, MarkAgainFollowsTheColumnAsItIsNow) {
    Column("A1", {"a", "b", "a", "b", "c"});
    R("A5").Borders(host::xlDiagonalDown).SetLineStyle(host::xlContinuous);  // not a mark
    R("A1:A5").Select();
    MarkDuplicates(ctx);
    const auto once = Snapshot(app);
    R("A1:A5").Select();
    MarkDuplicates(ctx);
    EXPECT_EQ(Snapshot(app), once);
    R("A4").SetValue("d");
    R("A1:A5").Select();
    MarkDuplicates(ctx);
    EXPECT_EQ(Marks("A1:A5"), (std::vector<std::string>{"A3"}));
    EXPECT_EQ(R("A4").Borders(host::xlDiagonalDown).LineStyle(), host::xlLineStyleNone);
    EXPECT_EQ(R("A5").Borders(host::xlDiagonalDown).LineStyle(), host::xlContinuous);
}

TEST_F(DuplicateCommandsTest, MarkWithoutRepeatsStillSaysWhatMarksMean) {
    Column("A1", {"a", "b", 1.0, "c"});
    R("A1").Select();
    const auto before = Snapshot(app);
    R("A1:A4").Select();
    MarkDuplicates(ctx);
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_EQ(TakeTranscript(), MarkedLine());
}

}  // namespace
}  // namespace transforms
