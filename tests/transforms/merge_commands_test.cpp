// The two merges: joining a range's values into one merged text cell, and the merge that keeps
// every cell's value; their refusals, and what is left behind after a failure.

#include "transforms/merge_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../highlight/highlight_fixture.h"
#include "../tool/tool_fixture.h"
#include "../tool/workbook_snapshot.h"
#include "host/application.h"
#include "host/cell_format.h"
#include "host/format_conditions.h"
#include "host/format_constants.h"
#include "ui/json_text.h"

namespace transforms {
namespace {

using runtime::Variant;
using tool::testing::Snapshot;

class MergeCommandsTest : public tool::testing::ToolTest {
  protected:
    void Put(std::string_view area, const std::vector<Variant>& values) {
        host::Range r = R(area);
        runtime::Array block(r.Rows().Count(), r.Columns().Count());
        for (size_t i = 0; i < values.size(); ++i) block.Cells()[i] = values[i];
        r.SetValue(Variant(std::move(block)));
    }
    std::string Box(std::string_view text, int flags = 64) {
        return "msgbox flags=" + std::to_string(flags) +
               " title=\"Zestra2.0\" text=" + ui::JsonQuote(std::string(text)) + "\n";
    }
    std::string SeparatorLine(const std::string& answer) {
        return "inputbox title=" + ui::JsonQuote(std::string(kSeparatorTitle)) +
               " prompt=" + ui::JsonQuote(std::string(kSeparatorPrompt)) + " default=\"\" -> " +
               answer + "\n";
    }
    std::vector<std::string> Values(std::string_view area) {
        std::vector<std::string> out;
        for (host::Range cell : R(area)) out.push_back(cell.Formula().AsText());
        return out;
    }
};

TEST_F(MergeCommandsTest, JoinsRowsWithTheSeparatorAndLineFeeds) {
    struct Case {
        const char* what;
        std::vector<Variant> cells;
        const char* separator;
        const char* joined;
    } cases[] = {
        {"one separator", {"a", "b", "c", "d", "e", "f"}, "-", "a-b-c\nd-e-f"},
        {"empty separator", {"a", "b", "c", "d", "e", "f"}, "", "abc\ndef"},
        {"an empty cell keeps its separators",
         {"a", Variant(), "c", "d", "e", "f"},
         "-",
         "a--c\nd-e-f"},
        {"a separator of several characters",
         {"a", "b", "c", "d", "e", "f"},
         "、 ",
         "a、 b、 c\nd、 e、 f"},
        {"numbers as plain decimals",
         {1234.5, true, "'=x", -0.25, Variant(), "'0012"},
         "|",
         "1234.5|True|=x\n-0.25||0012"},
    };
    for (const Case& c : cases) {
        R("A1:C2").UnMerge();
        R("A1:C2").Clear();
        Put("A1:C2", c.cells);
        R("A1:C2").Select();
        ui.Queue(ui::Answer::Typed(c.separator));
        TakeTranscript();
        MergeRowData(ctx);
        EXPECT_EQ(TakeTranscript(), SeparatorLine(ui::JsonQuote(c.separator))) << c.what;
        EXPECT_EQ(R("A1").MergeArea().Address(), "$A$1:$C$2") << c.what;
        EXPECT_EQ(R("A1").Value(), Variant(c.joined)) << c.what;
        EXPECT_EQ(R("A1").NumberFormat(), "@") << c.what;
        EXPECT_EQ(R("A1").HorizontalAlignment(), host::xlCenter) << c.what;
        EXPECT_EQ(R("A1").VerticalAlignment(), host::xlCenter) << c.what;
        EXPECT_TRUE(app.ScreenUpdating() && app.DisplayAlerts()) << c.what;
    }
}

TEST_F(MergeCommandsTest, FormattedNumberJoinsAsItsValue) {
    R("B2").SetNumberFormat("#,##0.00");
    R("B2").SetValue(1234.5);
    R("B2").Select();
    ui.Queue(ui::Answer::Typed("-"));
    MergeRowData(ctx);
    EXPECT_EQ(R("B2").Value(), Variant("1234.5"));
    EXPECT_EQ(R("B2").NumberFormat(), "@");
    EXPECT_EQ(R("B2").HorizontalAlignment(), host::xlCenter);
}

TEST_F(MergeCommandsTest, MergeRowDataRefusalsAndCancelChangeNothing) {
    Put("A1:B2", {"a", "b", "c", "d"});
    R("D1").SetValue(std::string(20000, 'x'));
    R("D2").SetValue(std::string(12767, 'y'));
    struct Case {
        const char* what;
        const char* selection;
        std::function<void()> arrange;
        std::string transcript;
    } cases[] = {
        {"a protected sheet", "A1:B2", [&] { Sheet().Protect(); }, Box(kSheetProtected)},
        {"no range selected", "A1:B2", [&] { app.SelectShape(); },
         Box(kPickCells, 65).insert(Box(kPickCells, 65).size() - 1, " -> ok (default)")},
        {"several areas", "A1:A2,B1:B2", [] {}, Box(kOneAreaOnly)},
        {"an error value", "A1:B2", [&] { R("B2").SetValue(runtime::ErrorValue::NA); },
         Box("单元格 B2 是错误值 #N/A，无法合并为文本，请先改正它！")},
        {"Cancel on the separator", "A1:B2",
         [&] {
             ui.Queue({ui::Answer::Kind::Cancel, ""});
         },
         SeparatorLine("cancel")},
        {"a text longer than a cell", "D1:D2", [&] { ui.Queue(ui::Answer::Typed("")); },
         SeparatorLine("\"\"") + Box("合并后的文本有 32768 个字符，超过一个单元格能容纳的 32767 "
                                     "个字符，本程序拒绝执行！")},
    };
    for (const Case& c : cases) {
        R(c.selection).Select();
        c.arrange();
        const auto before = Snapshot(app);
        TakeTranscript();
        MergeRowData(ctx);
        EXPECT_EQ(TakeTranscript(), c.transcript) << c.what;
        EXPECT_EQ(Snapshot(app), before) << c.what;
        EXPECT_TRUE(app.ScreenUpdating() && app.DisplayAlerts()) << c.what;
        Sheet().Unprotect();
        app.SelectShape("");
        R("B2").SetValue("d");
    }
}

TEST_F(MergeCommandsTest, MoreCellsThanTheCounterHoldsEndBeforeAnyChange) {
    R("A1").SetValue("a");
    R("A1:A32767").Select();
    ui.Queue(ui::Answer::Typed("-"));
    const auto before = Snapshot(app);
    EXPECT_EQ(runtime::ErrorOf([&] { MergeRowData(ctx); }), runtime::err::Overflow);
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_TRUE(app.ScreenUpdating() && app.DisplayAlerts());
}

class RestorableMergeTest : public MergeCommandsTest {
  protected:
    std::vector<std::string> SheetNames() {
        std::vector<std::string> names;
        for (const host::Worksheet& s : app.Sheets().All()) names.push_back(s.Name());
        return names;
    }
};

TEST_F(RestorableMergeTest, LooksMergedAndUnmergesToEveryValue) {
    app.Sheets().Add({.After = Sheet()});
    app.Sheets().Item("Sheet1").Activate();
    Put("B2:C3", {1.0, "two", Variant(), 4.0});
    R("C3").SetFormula("=B2*4");
    R("B2").Borders(host::xlEdgeTop).SetLineStyle(host::xlDash);
    R("B2").Interior().SetColorIndex(6);
    R("B2:C3").Select();
    const auto before = Values("B2:C3");
    const auto sheets = SheetNames();
    RestorableMerge(ctx);
    EXPECT_EQ(TakeTranscript(), "");
    EXPECT_EQ(R("C3").MergeArea().Address(), "$B$2:$C$3");
    EXPECT_EQ(R("B2").HorizontalAlignment(), host::xlCenter);
    EXPECT_EQ(R("B2").VerticalAlignment(), host::xlCenter);
    EXPECT_EQ(R("B2").Interior().ColorIndex(), 6);
    for (int i = host::xlEdgeLeft; i <= host::xlInsideHorizontal; ++i)
        EXPECT_EQ(R("B2:C3").Borders(i).LineStyle(), host::xlContinuous) << i;
    EXPECT_EQ(Values("B2:C3"), before);
    EXPECT_EQ(SheetNames(), sheets);
    EXPECT_EQ(app.ActiveSheet().Name(), "Sheet1");
    EXPECT_EQ(app.Selection().Address(), "$B$2:$C$3");
    EXPECT_TRUE(app.ScreenUpdating() && app.DisplayAlerts());
    R("B2:C3").UnMerge();
    EXPECT_EQ(Values("B2:C3"), before);
    EXPECT_EQ(R("C3").Value(), Variant(4.0));
}

TEST_F(RestorableMergeTest, RefusalsChangeNothing) {
    Put("A1:B2", {1.0, 2.0, 3.0, 4.0});
    struct Case {
        const char* what;
        const char* selection;
        bool protect;
        std::string transcript;
        int error;
    } cases[] = {
        {"a protected sheet", "A1:B2", true, Box(kSheetProtected), 0},
        {"several areas", "A1:A2,B1:B2", false, "", runtime::err::Application},
    };
    for (const Case& c : cases) {
        R(c.selection).Select();
        if (c.protect) Sheet().Protect();
        const auto before = Snapshot(app);
        TakeTranscript();
        EXPECT_EQ(runtime::ErrorOf([&] { RestorableMerge(ctx); }), c.error) << c.what;
        EXPECT_EQ(TakeTranscript(), c.transcript) << c.what;
        EXPECT_EQ(Snapshot(app), before) << c.what;
        EXPECT_TRUE(app.ScreenUpdating() && app.DisplayAlerts()) << c.what;
        Sheet().Unprotect();
    }
}

TEST_F(RestorableMergeTest, FailureAfterTheScratchSheetLeavesNoTrace) {
    // Pasting the formats back would cut the merged area C2:D2: the host refuses the paste.
    Put("B1:C2", {1.0, 2.0, 3.0, 4.0});
    R("C2:D2").Merge();
    R("B1:C2").Select();
    std::vector<std::string> selectedOn;
    auto watch = app.SheetSelectionChange.Attach(
        [&](host::Worksheet sheet, host::Range) { selectedOn.push_back(sheet.Name()); });
    const auto before = Snapshot(app);
    EXPECT_EQ(runtime::ErrorOf([&] { RestorableMerge(ctx); }), runtime::err::Application);
    ASSERT_EQ(selectedOn.size(), 1u);  // the scratch sheet existed
    EXPECT_NE(selectedOn[0], "Sheet1");
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_EQ(app.Sheets().Count(), 1);
    EXPECT_TRUE(app.ScreenUpdating() && app.DisplayAlerts());
}

// The selection highlight switched on paints the scratch selection too; only the person's own
// condition is on the range afterwards, once.
class RestorableMergeHighlightTest : public highlight::testing::HighlightTest {};

TEST_F(RestorableMergeHighlightTest, HighlightOfTheScratchSelectionDoesNotComeBack) {
    Store("3", "24");
    R("A1:B2").SetValue(1);
    R("A1:B2").Select();
    ASSERT_GT(R("A1:B2").FormatConditions().Count(), 0);  // the highlight is painted
    R("A1:B2").FormatConditions().Add(host::xlExpression, 0, "=A1>0");
    RestorableMerge(ctx);
    EXPECT_EQ(R("A1").MergeArea().Address(), "$A$1:$B$2");
    std::vector<std::string> kept;
    auto conditions = R("A1:B2").FormatConditions();
    for (int i = 1; i <= conditions.Count(); ++i)
        kept.push_back(conditions.Item(i).Formula1() + " " + conditions.Item(i).Owner());
    EXPECT_EQ(kept, (std::vector<std::string>{"=A1>0 "}));
    EXPECT_EQ(app.Sheets().Count(), 1);
}

}  // namespace
}  // namespace transforms
