/*
 * Inserts and deletes rows, columns and blocks on small hand-built sheets, then checks where
 * values, formulas, formats, merges, links, names, conditions and array blocks end up. The fixture
 * hears the application's CellsShifted event and keeps the shifts in a list, so a test can check
 * what was announced as well as what the sheet shows; refused edits must leave that list empty.
 * Many tests run a table of cases on one sheet, and those whose cases change it clear or reset it
 * first. Where edits follow one another, later addresses are in the numbering left by the earlier
 * ones, so their order can't be changed freely.
 */
#include "fixture.h"
#include "host/cell_format.h"
#include "host/format_conditions.h"
#include "host/hyperlinks.h"
#include "host/model.h"
#include "host/shift.h"

namespace host::testing {
namespace {

class RowColumnEditTest : public HostTest {
protected:
    // Looked up by name, for tests that go on using this sheet after adding another.
    Worksheet Sheet1() { return app.Worksheets().Item("Sheet1"); }
    // Declared before the connection: members are built in this order and destroyed in reverse, so
    // the list exists as long as the handler that appends to it. Nothing empties it within a test,
    // so a count covers every edit since the start.
    std::vector<CellShift> shifts;
    Event<SheetData&, const CellShift&>::Connection listening =
        app.CellsShifted.Attach([this](SheetData&, const CellShift& s) { shifts.push_back(s); });
};

TEST_F(RowColumnEditTest, InsertedRowMovesValuesMergeLinkNameFormatsAndConditions) {
    R("A5").SetValue("below");
    R("B5:C6").Merge();
    Sheet().Hyperlinks().Add(R("D5"), "http://example.com", "", std::nullopt, std::string("link"));
    Sheet().Parent().Names().Add("Block", R("A5:A6"));
    R("7:7").Interior().SetColorIndex(3);
    R("E6").Font().SetBold(true);
    R("A5:A6").FormatConditions().Add(xlExpression, 0, "TRUE");
    R("A1").SetValue("above");

    // Row 3 is new and old rows 3 and below go down by one. The merge at B5:C6 becomes B6:C7, the
    // coloured row 7 becomes row 8, and A1 stays because it is above the insertion.
    R("3:3").Insert();

    EXPECT_EQ(R("A1").Value(), runtime::Variant("above"));
    EXPECT_EQ(R("A6").Value(), runtime::Variant("below"));
    EXPECT_TRUE(R("A5").Value().IsEmpty());
    EXPECT_EQ(R("B6").MergeArea().Address(), "$B$6:$C$7");
    EXPECT_EQ(Sheet().Hyperlinks().Item(1).Range().Address(), "$D$6");
    EXPECT_EQ(Sheet().Parent().Names().Item("Block").RefersTo(), "=Sheet1!$A$6:$A$7");
    // Column Z was never written to, so the colour seen here can only come from the format of the
    // whole row.
    EXPECT_EQ(R("Z8").Interior().ColorIndex(), 3);
    EXPECT_EQ(R("Z7").Interior().ColorIndex(), xlColorIndexNone);
    EXPECT_TRUE(R("E7").Font().Bold());
    EXPECT_EQ(R("A7").FormatConditions().Count(), 1);
    // A5 is now old row 4, which had no condition: the area moved from A5:A6 to A6:A7 and did not
    // grow.
    EXPECT_EQ(R("A5").FormatConditions().Count(), 0);
    ASSERT_EQ(shifts.size(), 1u);
    EXPECT_EQ(shifts[0].rows, 1);
    // The moved rectangle is given where it stood before the shift. It stops one row short of the
    // sheet's end because the last row has nowhere to go.
    EXPECT_EQ(shifts[0].moved, (Rect{3, 1, kMaxRows - 1, kMaxColumns}));
}

TEST_F(RowColumnEditTest, OneCallDeletesThreeRowBlocksAndClosesEveryGap) {
    for (int r = 1; r <= 12; ++r) Sheet().Cells(r, 1).SetValue(r);
    R("11:11").SetHidden(true);
    Range three = app.Union(app.Union(R("2:3"), R("6:6")), R("9:10"));
    three.Delete(xlShiftUp);
    // The values are the old row numbers, so the list shows which rows survive: 12 rows less 2, 3,
    // 6, 9 and 10 leave seven.
    const double expected[] = {1, 4, 5, 7, 8, 11, 12};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Sheet().Cells(i + 1, 1).Value(), runtime::Variant(expected[i])) << i;
    EXPECT_TRUE(Sheet().Cells(8, 1).Value().IsEmpty());
    EXPECT_TRUE(R("6:6").Hidden());   // old row 11
    EXPECT_FALSE(R("5:5").Hidden());
    // One shift for all runs, which it carries in the numbers of before the call.
    ASSERT_EQ(shifts.size(), 1u);
    // One rectangle from the first removed row to the last, so it also spans rows 4, 5, 7 and 8,
    // which are kept. Only the run list below tells the two kinds apart.
    EXPECT_EQ(shifts[0].removed, (Rect{2, 1, 10, kMaxColumns}));
    // Minus the total of removed rows, 2 + 1 + 2. This is not the distance for every row: one
    // between two runs moves only by the runs above it.
    EXPECT_EQ(shifts[0].rows, -5);
    ASSERT_TRUE(shifts[0].deletion);
    EXPECT_EQ(shifts[0].deletion->Runs(),
              (std::vector<std::pair<int, int>>{{2, 3}, {6, 6}, {9, 10}}));
    // Row 8 has runs 2:3 and 6:6 above it, three rows in all, so it lands on row 5. A cell inside
    // a run, like row 6 below, has no new place.
    EXPECT_EQ(MoveCell(shifts[0], 8, 4), (std::pair{5, 4}));
    EXPECT_EQ(MoveCell(shifts[0], 6, 4), std::nullopt);
}

TEST_F(RowColumnEditTest, OneCallDeletionOfRunsMovesReferencesAsDeletingEachRunFromTheLast) {
    // Addresses are those before the deletion, except in the last two fields. With rows 3 and 5
    // gone, A4 has one removed row above it and moves to A3, while its reference A8 has two above
    // it and becomes A6. Dollar signs make no difference to this: they are kept, and $C6:D$9 turns
    // into $C4:D$7.
    struct Case {
        const char* runs;
        const char* formulaCell;
        const char* formula;
        const char* movedTo;
        const char* after;
    } cases[] = {
        {"3:3,5:5", "A4", "=A8", "A3", "=A6"},
        {"C:C,E:E", "D1", "=H1", "C1", "=F1"},
        {"3:3,5:5", "A1", "=SUM($C6:D$9)", "A1", "=SUM($C4:D$7)"},
        {"3:3,5:5", "A1", "=SUM(B2:B7)", "A1", "=SUM(B2:B5)"},  // shrinks by both runs
        {"3:3,5:5", "A1", "=SUM(B3:B5)", "A1", "=SUM(B3:B3)"},  // only the line between is left
        {"3:3,5:5", "A1", "=B5+B3", "A1", "=#REF!+#REF!"},
        {"3:3,5:5", "A1", "=SUM(6:7)+SUM(B:B)", "A1", "=SUM(4:5)+SUM(B:B)"},
        {"B:B,D:E", "A1", "=SUM(F1:G2)+SUM(2:2)", "A1", "=SUM(C1:D2)+SUM(2:2)"},
    };
    for (const auto& c : cases) {
        R("A1:IV100").Clear();
        R("A6").SetValue(5.0);
        R("A8").SetValue(7.0);
        R(c.formulaCell).SetFormula(c.formula);
        R(c.runs).Delete();
        EXPECT_EQ(R(c.movedTo).Formula(), runtime::Variant(c.after)) << c.runs << " " << c.formula;
    }
    // The moved formula shows what it reads.
    R("A1:IV100").Clear();
    // The two values tell right from wrong: the formula must show the 7 that moved from A8 to A6.
    // A result of 5 would mean it follows the wrong cell, and an empty one that it still reads A8.
    R("A4").SetFormula("=A8");
    R("A6").SetValue(5.0);
    R("A8").SetValue(7.0);
    R("3:3,5:5").Delete();
    EXPECT_EQ(R("A3").Value(), runtime::Variant(7.0));

    // What is attached to cells moves the same way: a link's sub-address on either sheet,
    // a name's formula, a name's area.
    Worksheet other = app.Worksheets().Add();
    Sheet1().Hyperlinks().Add(Sheet1().Range("J1"), "", "B8");
    other.Hyperlinks().Add(other.Range("A1"), "", "Sheet1!B4:B8");
    app.ActiveWorkbook().Names().Add("Twice", "=Sheet1!$B$8*2");
    app.ActiveWorkbook().Names().Add("Rows", Sheet1().Range("B5:B9"));
    // Rows 2, 4 and 5 go, so B8 becomes B5. A range that starts in a removed row begins at the
    // first row left: B4:B8 keeps old rows 6 to 8 and becomes B3:B5, and B5:B9 keeps 6 to 9 and
    // becomes B3:B6.
    Sheet1().Range("2:2,4:5").Delete();
    EXPECT_EQ(Sheet1().Hyperlinks().Item(1).SubAddress(), "B5");
    EXPECT_EQ(other.Hyperlinks().Item(1).SubAddress(), "Sheet1!B3:B5");
    EXPECT_EQ(app.ActiveWorkbook().Names().Item("Twice").RefersTo(), "=Sheet1!$B$5*2");
    EXPECT_EQ(app.ActiveWorkbook().Names().Item("Rows").RefersTo(), "=Sheet1!$B$3:$B$6");
    // Whole rows stay whole when columns go.
    app.ActiveWorkbook().Names().Add("Line", Sheet1().Range("3:3"));
    Sheet1().Range("B:B,D:D").Delete();
    EXPECT_EQ(app.ActiveWorkbook().Names().Item("Line").RefersTo(), "=Sheet1!$3:$3");
}

TEST_F(RowColumnEditTest, DeletedReferenceEmptiesNameAndDropsWhatItHeld) {
    Sheet().Parent().Names().Add("Gone", R("B4"));
    Sheet().Parent().Names().Add("Shrinks", R("B3:B6"));
    R("A4:B5").Merge();
    Sheet().Hyperlinks().Add(R("C4"), "x");
    // Removes B4, the merge A4:B5 and the link's cell entirely, but only the middle of B3:B6. The
    // first name therefore ends as an error that still carries its sheet, and the second as two
    // rows.
    R("4:5").Delete();
    EXPECT_EQ(Sheet().Parent().Names().Item("Gone").RefersTo(), "=Sheet1!#REF!");
    EXPECT_EQ(Sheet().Parent().Names().Item("Shrinks").RefersTo(), "=Sheet1!$B$3:$B$4");
    EXPECT_FALSE(R("A1:Z100").MergeCells());
    EXPECT_EQ(Sheet().Hyperlinks().Count(), 0);
}

TEST_F(RowColumnEditTest, BlockShiftsAndDefaultDirection) {
    struct Case {
        const char* target;
        // Empty leaves the direction to the shape of the target: the wide B2:C2 pushes down, the
        // tall B2:B3 pushes right, a deleted A1:C1 pulls the cells below up, and a whole column
        // moves columns.
        std::optional<int> shift;
        bool insert;
        const char* movedTo;  // where the value of B2 ends up
    } cases[] = {
        {"B2", xlShiftDown, true, "B3"},     {"B2", xlShiftToRight, true, "C2"},
        {"B2:C2", std::nullopt, true, "B3"}, {"B2:B3", std::nullopt, true, "C2"},
        {"B1", xlShiftUp, false, "B1"},      {"A2", xlShiftToLeft, false, "A2"},
        {"A1:C1", std::nullopt, false, "B1"}, {"B:B", std::nullopt, true, "C2"},
    };
    for (const auto& c : cases) {
        R("A1:IV100").Clear();
        R("B2").SetValue("v");
        R("A2").SetValue("left");
        Range target = R(c.target);
        if (c.insert)
            target.Insert(c.shift);
        else
            target.Delete(c.shift);
        EXPECT_EQ(R(c.movedTo).Value(), runtime::Variant("v")) << c.target;
    }
    // A block shift moves only its columns.
    R("A1:IV100").Clear();
    R("A5").SetValue("a");
    R("B5").SetValue("b");
    R("B1").Insert(xlShiftDown);
    EXPECT_EQ(R("A5").Value(), runtime::Variant("a"));
    EXPECT_EQ(R("B6").Value(), runtime::Variant("b"));
}

TEST_F(RowColumnEditTest, RefusalsChangeNothing) {
    // A value in the last row leaves no room below, so inserting row 1, or a cell at A5 downwards,
    // would push it off the sheet.
    R("A65536").SetValue("last");
    R("A1").SetValue("first");
    R("C1:D2").Merge();
    // The refusals have different grounds: content that would fall off the sheet, a merged area
    // that would be cut, a number that is no shift direction, and a deletion of separate cells
    // that are not whole lines.
    struct Case {
        std::function<void()> edit;
        int error;
    } cases[] = {
        {[&] { R("1:1").Insert(); }, 1004},
        {[&] { R("A5").Insert(xlShiftDown); }, 1004},
        {[&] { R("D1").Insert(xlShiftDown); }, 1004},   // part of the merged area
        {[&] { R("A1").Insert(-1); }, 1004},
        {[&] { app.Union(R("A1"), R("C5")).Delete(); }, 1004},
    };
    for (auto& c : cases) EXPECT_EQ(ErrorOf(c.edit), c.error);
    EXPECT_EQ(R("A1").Value(), runtime::Variant("first"));
    EXPECT_EQ(R("A65536").Value(), runtime::Variant("last"));
    EXPECT_EQ(R("C1").MergeArea().Address(), "$C$1:$D$2");
    EXPECT_TRUE(shifts.empty());
    // Only formats may be pushed off.
    R("A65536").ClearContents();
    R("B65536").Interior().SetColorIndex(3);
    R("1:1").Insert();
    EXPECT_EQ(R("A2").Value(), runtime::Variant("first"));
}

TEST_F(RowColumnEditTest, EditsThatCutAnArrayBlockAreRefusedAndChangeNothing) {
    // The block fills C1:E3. An edit is refused when it would remove, split or move just a part of
    // these nine cells.
    R("C1:E3").SetFormulaArray("={1,2,3;4,5,6;7,8,9}");
    // Outside the block, to show that nothing else moved either. Deleting rows 2 and 8 together
    // must not carry out the harmless half, which would bring this value up to A9.
    R("A10").SetValue("kept");
    struct Case {
        const char* what;
        std::function<void()> edit;
    } cases[] = {
        {"delete one row of it", [&] { R("2:2").Delete(); }},
        {"delete rows reaching into it", [&] { R("3:4").Delete(); }},
        {"delete one of its columns", [&] { R("D:D").Delete(); }},
        {"insert a row inside it", [&] { R("2:2").Insert(); }},
        {"insert below its first row", [&] { R("3:3").Insert(); }},
        {"insert a column inside it", [&] { R("D:D").Insert(); }},
        {"rows of two areas, one inside", [&] { app.Union(R("2:2"), R("8:8")).Delete(); }},
        {"cells up, band over part of it", [&] { R("D1").Delete(xlShiftUp); }},
        {"cells down above it, band over part", [&] { R("C1:D1").Insert(xlShiftDown); }},
        {"cells right, band over part", [&] { R("A2").Insert(xlShiftToRight); }},
        {"cells left within it", [&] { R("D1:D3").Delete(xlShiftToLeft); }},
    };
    // The checks follow each edit because the cases share one block: a half-done edit would spoil
    // the start of the next.
    for (auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.edit), 1004) << c.what;
        EXPECT_EQ(R("C1").CurrentArray().Address(), "$C$1:$E$3") << c.what;
        EXPECT_EQ(R("E3").Value(), runtime::Variant(9.0)) << c.what;
        EXPECT_EQ(R("A10").Value(), runtime::Variant("kept")) << c.what;
    }
    EXPECT_TRUE(shifts.empty());
    // Stays empty if the deletion raises no error, so the comparison below fails in that case too.
    std::string message;
    try {
        R("2:2").Delete();
    } catch (const runtime::Error& e) {
        message = e.Description();
    }
    EXPECT_EQ(message, "You can't change part of an array.");

    // Edits around the whole block move it.
    R("1:1").Insert();
    EXPECT_EQ(R("C2").CurrentArray().Address(), "$C$2:$E$4");
    // The block, at C2:E4 after the new row 1, moves left to B2:D4. The steps after this one use
    // the addresses it has reached.
    R("B:B").Delete();
    EXPECT_EQ(R("B2").CurrentArray().Address(), "$B$2:$D$4");
    R("B2:D4").Insert(xlShiftDown);  // the band is the block's whole width
    EXPECT_EQ(R("B5").CurrentArray().Address(), "$B$5:$D$7");
    R("E1").Insert(xlShiftDown);     // a band beside it
    R("5:7").Delete();               // the whole block goes
    EXPECT_FALSE(R("B5").HasArray());
    // The value went from A10 to A11 with the new row 1, was not touched by the shifts limited to
    // columns B:D and E, and came up three rows with the deletion of 5:7.
    EXPECT_EQ(R("A8").Value(), runtime::Variant("kept"));
}

TEST_F(RowColumnEditTest, ConditionFormulasMoveWithTheCells) {
    // Taken before the second sheet is added, and its name is built into the expected formulas
    // below.
    Worksheet first = Sheet();
    Worksheet other = app.Worksheets().Add();
    first.Range("A20:A29").FormatConditions().Add(xlExpression, 0, "=A20>1");
    first.Range("C20:C29").FormatConditions().Add(xlExpression, 0, "=AND($B$25>1,A$1<>B30)");
    first.Range("D20:D29").FormatConditions().Add(xlCellValue, 3, "=$B$30", "=$B$19");
    other.Range("A1").FormatConditions().Add(xlExpression, 0,
                                             "=" + first.Name() + "!B25>A25");
    auto formula = [](Range r) { return r.FormatConditions().Item(1).Formula1(); };

    // References to row 20 and below move with the conditions' own cells, so $B$25 becomes $B$26
    // and B30 becomes B31. A$1 and $B$19 are above the new row and stay.
    first.Range("20:20").Insert();
    EXPECT_EQ(formula(first.Range("A21")), "=A21>1");
    EXPECT_EQ(formula(first.Range("C21")), "=AND($B$26>1,A$1<>B31)");
    EXPECT_EQ(first.Range("D21").FormatConditions().Item(1).Formula1(), "=$B$31");
    EXPECT_EQ(first.Range("D21").FormatConditions().Item(1).Formula2(), "=$B$19");
    // A condition on another sheet follows what it refers to; its own cells stay.
    EXPECT_EQ(formula(other.Range("A1")), "=" + first.Name() + "!B26>A25");

    // This is the row $B$25 was moved to, so that reference is lost on both sheets, while B31
    // comes back to B30.
    first.Range("26:26").Delete();
    EXPECT_EQ(formula(first.Range("C21")), "=AND(#REF!>1,A$1<>B30)");
    EXPECT_EQ(formula(other.Range("A1")), "=" + first.Name() + "!#REF!>A25");
    // Takes away the column of A$1, which becomes an error, and moves both the condition's cells
    // and its reference to B30 one column left.
    first.Range("A:A").Delete();
    EXPECT_EQ(formula(first.Range("B21")), "=AND(#REF!>1,#REF!<>A30)");
}

TEST_F(RowColumnEditTest, ColumnEditsMoveColumnFormatsWidthsAndHidden) {
    R("C:C").SetHorizontalAlignment(xlCenter);
    R("C:C").SetColumnWidth(20);
    R("D:D").SetHidden(true);
    R("C1").SetValue(1.0);
    // Column C, with its width, alignment and value, becomes D, and the hidden D becomes E.
    // Deleting A:B afterwards brings them to B and C.
    R("B:B").Insert();
    EXPECT_EQ(R("D5").HorizontalAlignment(), xlCenter);
    EXPECT_EQ(R("D1").ColumnWidth(), 20);
    EXPECT_TRUE(R("E:E").Hidden());
    EXPECT_EQ(R("D1").Value(), runtime::Variant(1.0));
    R("A:B").Delete();
    EXPECT_EQ(R("B1").Value(), runtime::Variant(1.0));
    EXPECT_EQ(R("B7").HorizontalAlignment(), xlCenter);
    EXPECT_TRUE(R("C:C").Hidden());
}

// A whole-sheet rectangle is whole rows and whole columns at once: the range it came from
// says which lines it stands for.
TEST_F(RowColumnEditTest, WholeSheetTakenAsColumnsHidesAndDeletesColumns) {
    struct Case {
        const char* what;
        // A function, so that the range is built anew for each use. It must keep how it was
        // obtained, as all six cover the same rectangle.
        std::function<Range()> lines;
        bool rows;
    } cases[] = {
        {"EntireColumn of A:IV", [&] { return R("A:IV").EntireColumn(); }, false},
        {"Columns of the sheet", [&] { return Sheet().Columns(); }, false},
        {"EntireColumn of every cell", [&] { return Sheet().Cells().EntireColumn(); }, false},
        {"EntireRow of every cell", [&] { return Sheet().Cells().EntireRow(); }, true},
        {"Rows of the sheet", [&] { return Sheet().Rows(); }, true},
        {"the cells alone read as rows", [&] { return Sheet().Cells(); }, true},
    };
    for (const auto& c : cases) {
        R("1:65536").SetHidden(false);
        // EntireColumn says that columns are meant, since this rectangle alone is also every row.
        // Both directions are shown again so that no case sees what the one before it hid.
        R("A:IV").EntireColumn().SetHidden(false);
        c.lines().SetHidden(true);
        // Both directions are checked: hiding the rows must leave column C shown, and hiding the
        // columns must leave row 3 shown.
        EXPECT_EQ(R("3:3").Hidden(), c.rows) << c.what;
        EXPECT_EQ(R("C:C").EntireColumn().Hidden(), !c.rows) << c.what;
        EXPECT_TRUE(c.lines().Hidden()) << c.what;
    }
    R("1:65536").SetHidden(false);
    R("A:IV").EntireColumn().SetHidden(false);

    // Deleting every column keeps the rows' own formats and drops the columns' widths.
    R("3:3").Interior().SetColorIndex(3);
    R("B:B").SetColumnWidth(20);
    R("B5").SetValue(1.0);
    Sheet().Columns().Delete();
    EXPECT_EQ(R("D3").Interior().ColorIndex(), 3);
    EXPECT_NE(R("B1").ColumnWidth(), 20);
    EXPECT_TRUE(R("B5").Value().IsEmpty());
}

TEST_F(RowColumnEditTest, InsertedLinesTakeTheFormatsOfTheLineBefore) {
    R("2:2").Interior().SetColorIndex(6);   // a row's own format
    R("C2").Font().SetBold(true);           // a cell's
    R("B2").SetValue("value");
    R("F2:G2").Merge();
    Sheet().Hyperlinks().Add(R("H2"), "http://example.com");
    R("B:B").Interior().SetColorIndex(4);   // a column's (the row's wins in row 2)
    R("B:B").SetColumnWidth(20);
    R("B9").Font().SetBold(true);
    R("1:1").Font().SetBold(true);

    // After all three insertions old row 2 is row 3, these new rows are 4:5 and old row 3 is row
    // 6. Old B9 is in row 12, and old columns C and beyond are one further right.
    R("3:4").Insert();
    R("C:C").Insert();
    R("1:1").Insert();  // nothing above: the new row 1 takes nothing

    struct Case {
        const char* cell;
        int interior;
        bool bold;
    } cases[] = {
        {"A4", 6, false}, {"Z5", 6, false},  // the new rows 3:4, now 4:5
        {"D4", 6, true},                     // C2's format, one column right after C:C
        {"C4", 4, false},                    // the new column C is a copy of B, where the
        {"C12", 4, true}, {"C10", 4, false}, // column's colour was set over row 2's
        {"B4", 4, false},
        {"A6", xlColorIndexNone, false},     // old row 3 has nothing
        {"A1", xlColorIndexNone, false}, {"A2", xlColorIndexNone, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(R(c.cell).Interior().ColorIndex(), c.interior) << c.cell;
        EXPECT_EQ(R(c.cell).Font().Bold(), c.bold) << c.cell;
    }
    EXPECT_EQ(R("C1").ColumnWidth(), 20);
    EXPECT_TRUE(R("B4").Value().IsEmpty());
    EXPECT_TRUE(R("C4").Value().IsEmpty());
    // Formats are copied into new rows, but merges and links are not: the old merge is now at
    // G3:H3 only, and the single link has gone from H2 to I3.
    EXPECT_FALSE(R("G4:H5").MergeCells());
    EXPECT_EQ(Sheet().Hyperlinks().Count(), 1);
    EXPECT_EQ(Sheet().Hyperlinks().Item(1).Range().Address(), "$I$3");
}

TEST_F(RowColumnEditTest, InsertedBlockCellsTakeTheFormatOfTheCellBefore) {
    struct Case {
        const char* formatted;  // given colour 3 before the insertion
        const char* target;
        int shift;
        // Either an inserted cell or one pushed along. For B3:C4 each new cell takes the format of
        // the last cell before the block in its own column, so B4 is coloured from B2 while C4
        // stays plain like C2.
        const char* newCell;
        int interior;
    } cases[] = {
        {"B2", "B3", xlShiftDown, "B3", 3},
        {"B2", "B3:C4", xlShiftDown, "B4", 3},
        {"B2", "B3:C4", xlShiftDown, "C4", xlColorIndexNone},
        {"B2", "C2", xlShiftToRight, "C2", 3},
        {"2:2", "B3", xlShiftDown, "B3", 3},     // the row's format becomes the cell's
        {"B:B", "C2", xlShiftToRight, "C2", 3},
        {"B2", "B1", xlShiftDown, "B1", xlColorIndexNone},
        {"3:3", "B3", xlShiftDown, "B3", xlColorIndexNone},  // kept off a formatted row
        // A pushed cell keeps what it showed, whatever line it lands on.
        {"3:3", "B2", xlShiftDown, "B4", 3},
        {"C:C", "B2", xlShiftToRight, "D2", 3},
        {"C:C", "B2", xlShiftToRight, "C2", xlColorIndexNone},
        {"B:B", "A2", xlShiftToRight, "B2", xlColorIndexNone},  // the edge: the plain format
        {"B:B", "A2", xlShiftToRight, "C2", 3},
    };
    for (const auto& c : cases) {
        // The cases put the colour on a cell, a row or a column, so all three levels are cleared
        // before the next one.
        R("A1:IV100").Clear();
        R("1:100").Clear();
        R("A:IV").Clear();
        R(c.formatted).Interior().SetColorIndex(3);
        R(c.target).Insert(c.shift);
        EXPECT_EQ(R(c.newCell).Interior().ColorIndex(), c.interior) << c.formatted << " " << c.target;
    }
}

}  // namespace
}  // namespace host::testing
