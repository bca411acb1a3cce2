#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../tool/workbook_snapshot.h"
#include "highlight_fixture.h"

namespace highlight::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tool::testing::Snapshot;

TEST_F(HighlightTest, OffWithoutAStoredColourAndTheWorkbookStaysUntouched) {
    ctx.settings.Save(kAppName, kSection, kModeKey, "3");
    auto before = Snapshot(app);
    R("B2").Select();
    R("C3:D4").Select();
    R("A1").Select();
    EXPECT_EQ(Snapshot(app), before);
}

struct ModeCase {
    const char* label;
    const char* mode;
    std::vector<std::string> painted;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.label; }

class HighlightModes : public HighlightTest, public ::testing::WithParamInterface<ModeCase> {};

// Window A1:D5, selection B2:C2. The names are redefined in every mode, painted or not.
TEST_P(HighlightModes, PaintsItsBandsOverTheVisibleCellsAndRedefinesEveryName) {
    Store(GetParam().mode, "36");
    R("B2:C2").Select();
    EXPECT_EQ(Conditions(), GetParam().painted);
    EXPECT_THAT(Names(app.ActiveWorkbook()),
                ElementsAre("AAAA =Sheet1!$B$1:$C$5 hidden", "BBBB =Sheet1!$A$2:$D$2 hidden",
                            "cccc =Sheet1!$B$2:$C$2 hidden"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, HighlightModes,
    ::testing::Values(
        ModeCase{"Column", "1", {"TRUE 36 at B1:C5 (own)"}},
        ModeCase{"Row", "2", {"TRUE 36 at A2:D2 (own)"}},
        // The crossing carries the row band only: one highlight condition per cell.
        ModeCase{"Both", "3", {"TRUE 36 at B1:C1,B3:C5 (own)", "TRUE 36 at A2:D2 (own)"}},
        ModeCase{"Selection", "4", {"TRUE 36 at B2:C2 (own)"}},
        // Any other odd number paints the column band; a half rounds to the even number.
        ModeCase{"OtherOdd", "5", {"TRUE 36 at B1:C5 (own)"}}, ModeCase{"HalfToEven", "2.5", {}},
        ModeCase{"HalfUpToEven", "1.5", {}},
        // A stored mode that is no number counts as the default, the row band.
        ModeCase{"NoNumber", "行", {"TRUE 36 at A2:D2 (own)"}},
        ModeCase{"Empty", "", {"TRUE 36 at A2:D2 (own)"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HighlightTest, AColourThatIsNoNumberPaintsInTheDefaultColour) {
    Store("4", "粉红");
    R("C3").Select();
    EXPECT_THAT(Conditions(), ElementsAre("TRUE 24 at C3 (own)"));
}

TEST_F(HighlightTest, TheNextSelectionClearsThePreviousHighlight) {
    Store("3", "4");
    R("B2").Select();
    R("D4").Select();
    EXPECT_THAT(Conditions(), ElementsAre("TRUE 4 at D1:D3,D5 (own)", "TRUE 4 at A4:D4 (own)"));
}

TEST_F(HighlightTest, WholeRowsColumnsAndTheWholeSheetLeaveTheLastHighlight) {
    Store("3", "7");
    R("B2").Select();
    auto painted = Conditions();
    auto names = Names(app.ActiveWorkbook());
    for (const char* whole : {"C:C", "3:3", "A:IV", "A1:IV65536", "2:4"}) {
        SCOPED_TRACE(whole);
        R(whole).Select();
        EXPECT_EQ(Conditions(), painted);
        EXPECT_EQ(Names(app.ActiveWorkbook()), names);
    }
}

TEST_F(HighlightTest, BandsFollowTheWindowAtTheNextSelectionNotAtTheScroll) {
    Store("3", "42");
    R("B2").Select();
    app.ActiveWindow().SetScrollRow(11);
    app.ActiveWindow().SetScrollColumn(3);
    EXPECT_THAT(Conditions(), ElementsAre("TRUE 42 at B1,B3:B5 (own)", "TRUE 42 at A2:D2 (own)"));
    R("D12").Select();
    EXPECT_THAT(Conditions(),
                ElementsAre("TRUE 42 at D11,D13:D15 (own)", "TRUE 42 at C12:F12 (own)"));
}

TEST_F(HighlightTest, ASelectionOfSeveralAreasTakesItsFirstAreaForTheBands) {
    Store("3", "36");
    R("B2,D4").Select();
    EXPECT_THAT(Conditions(), ElementsAre("TRUE 36 at B1,B3:B5 (own)", "TRUE 36 at A2:D2 (own)"));
    EXPECT_EQ(app.ActiveWorkbook().Names().Item("cccc").RefersTo(), "=Sheet1!$B$2,Sheet1!$D$4");
}

TEST_F(HighlightTest, AnotherSheetOfTheWorkbookTakesTheHighlightAlong) {
    Store("2", "36");
    host::Worksheet first = app.ActiveSheet();
    R("B2").Select();
    host::Worksheet second = app.Sheets().Add(host::SheetAddOptions{.After = first});
    R("C3").Select();
    EXPECT_THAT(Conditions(first), IsEmpty());
    EXPECT_THAT(Conditions(second), ElementsAre("TRUE 36 at A3:D3 (own)"));
    EXPECT_EQ(app.ActiveWorkbook().Names().Item("bbbb").RefersTo(),
              "=" + second.Name() + "!$A$3:$D$3");
}

TEST_F(HighlightTest, AnotherWorkbookGetsItsOwnNamesAndTheFirstKeepsItsHighlight) {
    Store("4", "36");
    host::Workbook book1 = app.ActiveWorkbook();
    R("B2").Select();
    host::Workbook book2 = app.Workbooks().Add();
    app.ActiveWindow().SetVisibleSize(5, 4);
    R("C3").Select();
    EXPECT_THAT(Conditions(book1.Sheets().Item(1)), ElementsAre("TRUE 36 at B2 (own)"));
    EXPECT_THAT(Conditions(book2.Sheets().Item(1)), ElementsAre("TRUE 36 at C3 (own)"));
    EXPECT_EQ(Names(book1).size(), 3u);
    EXPECT_THAT(Names(book2),
                ElementsAre("AAAA =Sheet1!$C$1:$C$5 hidden", "BBBB =Sheet1!$A$3:$D$3 hidden",
                            "cccc =Sheet1!$C$3 hidden"));
}

// The highlight tells its own conditions apart by the tag it gave them, never by formula or
// colour: the person's own "TRUE" in the same colour stays too.
TEST_F(HighlightTest, ThePersonsConditionsInsideTheBandsStay) {
    auto mine = Sheet().Range("B2:C3").FormatConditions().Add(host::xlExpression, 0, "=A1>0");
    mine.Interior().SetColorIndex(6);
    Sheet()
        .Range("A2")
        .FormatConditions()
        .Add(host::xlExpression, 0, "TRUE")
        .Interior()
        .SetColorIndex(36);
    Store("3", "36");
    R("B2").Select();
    R("C3").Select();
    R("D5").Select();
    ctx.settings.Delete(kAppName, kSection);
    EXPECT_THAT(Conditions(), ElementsAre("=A1>0 6 at B2:C3", "TRUE 36 at A2",
                                          "TRUE 36 at D1:D4 (own)", "TRUE 36 at A5:D5 (own)"));
}

TEST_F(HighlightTest, ScreenUpdatingIsOnAfterwardsEvenInsideAToolThatSwitchedItOff) {
    Store("3", "36");
    app.SetScreenUpdating(false);
    R("B2").Select();
    EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(HighlightTest, AProtectedSheetSkipsThePaintingSilently) {
    Store("3", "36");
    Sheet().Protect();
    app.SetScreenUpdating(false);
    R("B2").Select();
    EXPECT_THAT(Conditions(), IsEmpty());
    EXPECT_TRUE(app.ScreenUpdating());
    // The names still follow the selection: they belong to the workbook, not the sheet.
    EXPECT_EQ(app.ActiveWorkbook().Names().Item("cccc").RefersTo(), "=Sheet1!$B$2");
}

TEST_F(HighlightTest, AColourTheHostRefusesLeavesAnUncolouredBandThatTheNextChangeClears) {
    Store("2", "99");
    R("B2").Select();
    EXPECT_THAT(Conditions(), ElementsAre("TRUE -4142 at A2:D2 (own)"));
    Store("2", "36");
    R("B3").Select();
    EXPECT_THAT(Conditions(), ElementsAre("TRUE 36 at A3:D3 (own)"));
}

}  // namespace
}  // namespace highlight::testing
