/*
 * Checks that inverting a selection selects the cells of the used range it leaves out, and that a
 * refusal changes nothing but the transcript. The fixture fills A1:D10; the tests then select
 * something, call InvertSelection and compare the selected address, the transcript and the
 * application's settings. Fixed examples pin the areas and their order, while a random test
 * compares ComplementAreas directly with the host's own cell search on a scratch sheet. Snapshots
 * have to be taken after the selection is made, since they include it.
 */
#include "editing/invert_selection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "../tool/tool_fixture.h"
#include "../tool/workbook_snapshot.h"
#include "host/application.h"

namespace editing {
namespace {

using tool::testing::Snapshot;

class InvertSelectionTest : public tool::testing::ToolTest {
protected:
    InvertSelectionTest() { R("A1:D10").SetValue(runtime::Variant(1.0)); }
    // Gives the absolute address, so expected areas carry dollar signs and must come in the same
    // order.
    std::string Selected() { return app.Selection().Address(); }
};

struct Inversion {
    const char* selection;
    const char* complement;
};

class Inversions : public InvertSelectionTest, public ::testing::WithParamInterface<Inversion> {};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its selection
// instead of dumping the struct's bytes.
void PrintTo(const Inversion& c, std::ostream* os) { *os << c.selection; }

TEST_P(Inversions, SelectsTheRestOfTheUsedRange) {
    R(GetParam().selection).Select();
    InvertSelection(ctx);
    EXPECT_EQ(Selected(), GetParam().complement);
    // One sheet and an empty transcript show that a successful inversion leaves no helper sheet
    // behind and says nothing.
    EXPECT_EQ(app.Sheets().Count(), 1);
    EXPECT_TRUE(app.ScreenUpdating());
    EXPECT_EQ(TakeTranscript(), "");
}

// For B2:C3 the rest is row 1 above, A2:A3 to the left, D2:D3 to the right and rows 4 to 10 below.
// Parts outside the used range are ignored, so F20 gives all of A1:D10, and overlapping areas
// count once. Areas are ordered by top row, then by left column.
INSTANTIATE_TEST_SUITE_P(
    UsedRangeA1D10, Inversions,
    ::testing::Values(Inversion{"B2:C3", "$A$1:$D$1,$A$2:$A$3,$D$2:$D$3,$A$4:$D$10"},
                      Inversion{"A1:A10,C1:C10", "$B$1:$B$10,$D$1:$D$10"},
                      Inversion{"F20", "$A$1:$D$10"},
                      Inversion{"B2", "$A$1:$D$1,$A$2,$C$2:$D$2,$A$3:$D$10"},
                      Inversion{"B:B", "$A$1:$A$10,$C$1:$D$10"},
                      Inversion{"5:6", "$A$1:$D$4,$A$7:$D$10"},
                      Inversion{"A1:B2,B2:C3", "$C$1:$D$1,$D$2:$D$3,$A$3,$A$4:$D$10"},
                      Inversion{"C9:F12", "$A$1:$D$8,$A$9:$B$10"}));

// What the host itself reports for the complement: constants over the used range of a scratch
// sheet, the selection overwritten with formulas, then the cells still holding numbers.
std::string ThroughAScratchSheet(host::Application& app, const std::string& used,
                                 const std::string& selection) {
    host::Worksheet scratch = app.Sheets().Add();
    scratch.Range(used).SetValue(runtime::Variant(0.0));
    scratch.Range(selection).SetValue(runtime::Variant("=0"));
    std::string out;
    try {
        out =
            scratch.Range(used).SpecialCells(host::xlCellTypeConstants, host::xlNumbers).Address();
    } catch (const runtime::Error&) {
        // SpecialCells raises an error when no cell qualifies, which here means the selection
        // covered the whole used range.
        out = "none";
    }
    // Deleting a sheet normally asks for confirmation, so alerts are off just for the deletion.
    app.SetDisplayAlerts(false);
    scratch.Delete();
    app.SetDisplayAlerts(true);
    return out;
}

TEST_F(InvertSelectionTest, GivesTheSameAreasAsTheHostsCellSearchOnAScratchSheet) {
    // The fixed seed repeats the same trials on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20240229);
    auto between = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    for (int trial = 0; trial < 300; ++trial) {
        const host::Rect used{between(1, 4), between(1, 4), between(5, 12), between(5, 9)};
        std::vector<host::Rect> areas;
        for (int n = between(1, 5); n > 0; --n) {
            // Starts reach row 13 and column 10, past the largest used range of 12 rows and 9
            // columns, so areas may overlap, stick out or miss it entirely.
            const int r = between(1, 13), c = between(1, 10);
            areas.push_back({r, c, r + between(0, 5), c + between(0, 4)});
        }
        const std::string usedText = host::FormatArea(used);
        std::string selectionText;
        for (const auto& a : areas)
            selectionText += (selectionText.empty() ? "" : ",") + host::FormatArea(a);
        auto mine = ComplementAreas(used, areas);
        // An empty complement becomes the same word the scratch sheet function returns, so full
        // coverage compares equal without building a range from no areas.
        const std::string got = mine.empty() ? "none" : host::Range(Sheet().Data(), mine).Address();
        ASSERT_EQ(got, ThroughAScratchSheet(app, usedText, selectionText))
            << "used " << usedText << " selection " << selectionText;
    }
}

TEST_F(InvertSelectionTest, ASelectionCoveringTheUsedRangeIsToldSoAndChangesNothing) {
    for (const char* covering : {"A1:D10", "A1:F20", "A1:B10,C1:D10", "A:D", "A1:IV65536"}) {
        SCOPED_TRACE(covering);
        R(covering).Select();
        auto before = Snapshot(app);
        InvertSelection(ctx);
        EXPECT_EQ(Snapshot(app), before);
        EXPECT_TRUE(app.ScreenUpdating());
        EXPECT_EQ(TakeTranscript(),
                  "msgbox flags=64 title=\"Zestra2.0\" "
                  "text=\"你已全选当前数据区域，不存在反向区域！\"\n");
    }
}

TEST_F(InvertSelectionTest, AProtectedSheetIsRefusedWithoutTouchingScreenUpdating) {
    R("B2").Select();
    Sheet().Protect();
    // Switched off beforehand, so a refusal that turned it on while leaving would be noticed.
    app.SetScreenUpdating(false);
    auto before = Snapshot(app);
    InvertSelection(ctx);
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_FALSE(app.ScreenUpdating());
    EXPECT_EQ(TakeTranscript(),
              "msgbox flags=64 title=\"Zestra2.0\" text=\"工作表已保护,本程序拒绝执行！\"\n");
}

TEST_F(InvertSelectionTest, ASelectionThatIsNoRangeGetsItsOwnMessage) {
    app.SelectShape();
    auto before = Snapshot(app);
    InvertSelection(ctx);
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_TRUE(app.ScreenUpdating());
    const std::string said = TakeTranscript();
    // Only the start of the message is compared, and the next check makes sure a shape is not
    // reported as full coverage.
    EXPECT_THAT(said, ::testing::HasSubstr("反向选择未能完成："));
    EXPECT_THAT(said, ::testing::Not(::testing::HasSubstr("你已全选")));
}

// A used range of the whole grid is inverted from its areas alone: no scratch sheet of 16.7
// million cells, and the person is left on the same sheet.
TEST_F(InvertSelectionTest, AUsedRangeOfTheWholeGridNeedsNoScratchSheet) {
    app.Sheets().Add();
    // The added sheet stands first, so item 2 is Sheet1 with the fixture's data.
    app.Sheets().Item(2).Activate();
    // One value in the last cell stretches the used range from A1 over all 65536 rows and 256
    // columns.
    R("IV65536").SetValue(runtime::Variant(1.0));
    R("B2:C3").Select();
    InvertSelection(ctx);
    EXPECT_EQ(Selected(), "$1:$1,$A$2:$A$3,$D$2:$IV$3,$4:$65536");
    EXPECT_EQ(app.Sheets().Count(), 2);
    EXPECT_EQ(app.ActiveSheet().Name(), "Sheet1");
}

}  // namespace
}  // namespace editing
