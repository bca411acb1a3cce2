#include "fixture.h"
#include "host/cell_format.h"
#include "host/model.h"
#include "host/palette.h"

namespace host::testing {
namespace {

class FormatsTest : public HostTest {};

TEST_F(FormatsTest, WholeSheetColourIsOneEntryAndLeavesUsedRange) {
    R("B2").SetValue(1.0);
    app.Cells().Interior().SetColorIndex(3);
    app.Cells().Font().SetColorIndex(2);
    EXPECT_EQ(Sheet().Data()->cells.CellCount(), 1u);
    EXPECT_EQ(Sheet().UsedRange().Address(), "$B$2");
    EXPECT_EQ(R("IV65536").Interior().ColorIndex(), 3);
    EXPECT_EQ(R("B2").Font().ColorIndex(), 2);
    EXPECT_EQ(R("A1").Interior().Color(), 255);
}

TEST_F(FormatsTest, NarrowerLevelsWinAndTakeLaterWiderChanges) {
    R("C:C").Interior().SetColorIndex(4);   // column
    R("2:2").Interior().SetColorIndex(6);   // row wins over column
    R("C3").Interior().SetColorIndex(8);    // cell wins over both
    struct Case { const char* cell; int colour; } before[] = {
        {"C1", 4}, {"C2", 6}, {"A2", 6}, {"C3", 8}, {"A1", xlColorIndexNone}};
    for (auto c : before) EXPECT_EQ(R(c.cell).Interior().ColorIndex(), c.colour) << c.cell;
    // A later column change must show where the row entry met the column.
    R("C:C").Font().SetBold(true);
    for (const char* cell : {"C1", "C2", "C3"}) EXPECT_TRUE(R(cell).Font().Bold()) << cell;
    EXPECT_EQ(R("C2").Interior().ColorIndex(), 6);
    EXPECT_FALSE(R("A2").Font().Bold());
    // A whole-sheet change reaches every level and keeps the rest of each format.
    app.Cells().Font().SetName("黑体");
    EXPECT_EQ(R("C3").Font().Name(), "黑体");
    EXPECT_EQ(R("C3").Interior().ColorIndex(), 8);
    EXPECT_EQ(R("Z9").Font().Name(), "黑体");
}

TEST_F(FormatsTest, CellBackToDefaultOverAColouredRowStaysDefault) {
    R("1:1").Interior().SetColorIndex(5);
    R("B1").Interior().SetColorIndex(xlColorIndexNone);
    EXPECT_EQ(R("B1").Interior().ColorIndex(), xlColorIndexNone);
    EXPECT_EQ(R("C1").Interior().ColorIndex(), 5);
    // Without a wider format, undoing a cell's format leaves no cell behind.
    R("D5").Interior().SetColorIndex(5);
    R("D5").Interior().SetColorIndex(xlColorIndexNone);
    EXPECT_EQ(Sheet().Data()->cells.Find(5, 4), nullptr);
}

TEST_F(FormatsTest, AlignmentNumberFormatAndFont) {
    R("D:E").SetHorizontalAlignment(xlCenter);
    R("A1:B2").SetVerticalAlignment(xlVAlignCenter);
    R("A1").SetNumberFormatLocal("@");
    auto f = R("A1").Font();
    f.SetName("Arial");
    f.SetSize(14);
    f.SetBold(true);
    EXPECT_EQ(R("E100").HorizontalAlignment(), xlCenter);
    EXPECT_EQ(R("B2").VerticalAlignment(), xlVAlignCenter);
    EXPECT_EQ(R("C3").VerticalAlignment(), xlBottom);
    EXPECT_EQ(R("A1").NumberFormat(), "@");
    EXPECT_EQ(R("A1").Font().Name(), "Arial");
    EXPECT_EQ(R("A1").Font().Size(), 14);
    EXPECT_TRUE(R("A1").Font().Bold());
    EXPECT_EQ(ErrorOf([&] { R("A1").SetHorizontalAlignment(99); }), 1004);
    EXPECT_EQ(ErrorOf([&] { R("A1").Interior().SetColorIndex(57); }), 1004);
    EXPECT_EQ(ErrorOf([&] { R("A1").Font().SetSize(0); }), 1004);
    // A code is at most 255 characters, a CJK one counting one; a longer one changes nothing.
    std::string tooLong;
    for (int i = 0; i < 128; ++i) tooLong += "0元";
    const std::string longest = tooLong.substr(0, tooLong.size() - std::string("元").size());
    R("B1").SetNumberFormat("0.00");
    EXPECT_EQ(ErrorOf([&] { R("A1:B1").SetNumberFormat(tooLong); }), 1004);
    EXPECT_EQ(R("A1").NumberFormat(), "@");
    EXPECT_EQ(R("B1").NumberFormat(), "0.00");
    R("A1:B1").SetNumberFormat(longest);
    EXPECT_EQ(R("B1").NumberFormat(), longest);
}

TEST_F(FormatsTest, PaletteMatchesTheHostsColours) {
    struct Case { int index; long color; } cases[] = {
        {1, 0}, {2, 16777215}, {3, 255}, {4, 65280}, {7, 16711935}, {8, 16776960},
        {24, 16764108}, {36, 10092543}, {40, 10079487}, {42, 13421619}, {56, 3355443}};
    for (auto c : cases) {
        EXPECT_EQ(PaletteColor(c.index), c.color) << c.index;
        R("A1").Interior().SetColorIndex(c.index);
        EXPECT_EQ(R("A1").Interior().Color(), c.color);
    }
    R("A1").Interior().SetColor(16764108);
    EXPECT_EQ(R("A1").Interior().ColorIndex(), 24);
    EXPECT_EQ(ErrorOf([] { PaletteColor(0); }), 9);
}

TEST_F(FormatsTest, BordersCollectionSetsEdgesAndInsideButNotDiagonals) {
    R("B2:D4").Borders().SetLineStyle(xlContinuous);
    struct Case { int index; int style; } cases[] = {
        {xlEdgeLeft, xlContinuous}, {xlEdgeTop, xlContinuous}, {xlEdgeBottom, xlContinuous},
        {xlEdgeRight, xlContinuous}, {xlInsideVertical, xlContinuous},
        {xlInsideHorizontal, xlContinuous}, {xlDiagonalDown, xlLineStyleNone},
        {xlDiagonalUp, xlLineStyleNone}};
    for (auto c : cases) EXPECT_EQ(R("B2:D4").Borders(c.index).LineStyle(), c.style) << c.index;
    EXPECT_EQ(R("C3").Borders(xlEdgeTop).LineStyle(), xlContinuous);   // an inside line
    EXPECT_EQ(R("E3").Borders(xlEdgeLeft).LineStyle(), xlContinuous);  // kept on D3's right
    EXPECT_EQ(R("F3").Borders(xlEdgeLeft).LineStyle(), xlLineStyleNone);

    auto b = R("A10").Borders(xlEdgeBottom);
    b.SetLineStyle(xlDash);
    b.SetWeight(xlMedium);
    b.SetColorIndex(3);
    EXPECT_EQ(b.LineStyle(), xlDash);
    EXPECT_EQ(b.Weight(), xlMedium);
    EXPECT_EQ(b.ColorIndex(), 3);
    EXPECT_EQ(ErrorOf([&] { R("A1").Borders(4); }), 9);
    EXPECT_EQ(ErrorOf([&] { b.SetWeight(3); }), 1004);
}

// The one-walk reading of a column's diagonals shows what each cell's own Border shows, with
// the line given at every level: sheet, column, row and cell, stored cells and empty rows.
TEST_F(FormatsTest, CellsWithDiagonalReadsWhatEachCellShows) {
    auto dash = [](const Border& b) {
        b.SetLineStyle(xlDash);
        b.SetColorIndex(3);
    };
    auto isRedDash = [](const BorderLine& b) { return b.lineStyle == xlDash && b.colorIndex == 3; };
    for (bool sheetLevel : {false, true}) {
        app.Cells().Clear();
        if (sheetLevel) dash(app.Cells().Borders(xlDiagonalDown));
        R("C4").SetValue(1.0);
        R("C9").SetValue("x");
        dash(R("B:B").Borders(xlDiagonalDown));   // another column: no effect on C
        dash(R("6:6").Borders(xlDiagonalDown));   // rows through the column
        dash(R("11:11").Borders(xlDiagonalDown));
        dash(R("C3").Borders(xlDiagonalDown));    // an empty cell with a format of its own
        dash(R("C7:C8").Borders(xlDiagonalDown));
        R("C8").Borders(xlDiagonalDown).SetColorIndex(4);  // dashed, but another colour
        R("C10").Borders(xlDiagonalDown).SetLineStyle(xlLineStyleNone);
        R("C11").Borders(xlDiagonalUp).SetLineStyle(xlContinuous);  // a row's cell of its own
        std::vector<int> expected;
        for (int r = 2; r <= 11; ++r) {
            const Border b = app.Cells(r, 3).Borders(xlDiagonalDown);
            if (b.LineStyle() == xlDash && b.ColorIndex() == 3) expected.push_back(r - 2);
        }
        EXPECT_EQ(CellsWithDiagonal(R("C2:C11"), xlDiagonalDown, isRedDash), expected)
            << sheetLevel;
        EXPECT_EQ(expected.size(), sheetLevel ? 8u : 4u);
    }
}

TEST_F(FormatsTest, ClearDropsFormatsAndMergesButClearContentsKeepsThem) {
    R("A1:B2").Interior().SetColorIndex(6);
    R("A1:B2").Merge();
    R("A1").SetValue("x");
    R("A1:B2").ClearContents();
    EXPECT_EQ(R("A1").Interior().ColorIndex(), 6);
    EXPECT_TRUE(R("A1").MergeCells());
    R("A1:B2").Clear();
    EXPECT_EQ(R("A1").Interior().ColorIndex(), xlColorIndexNone);
    EXPECT_FALSE(R("A1").MergeCells());
    EXPECT_EQ(Sheet().Data()->cells.CellCount(), 0u);
}

TEST_F(FormatsTest, FormattingAProtectedSheetIsRefused) {
    Sheet().Protect();
    EXPECT_EQ(ErrorOf([&] { R("A1").Interior().SetColorIndex(3); }), 1004);
    EXPECT_EQ(ErrorOf([&] { R("A1:B2").Merge(); }), 1004);
}

}  // namespace
}  // namespace host::testing
