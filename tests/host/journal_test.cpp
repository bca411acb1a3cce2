// The change journal: one entry per change, nothing for a refusal or a recalculation.

#include <functional>

#include "fixture.h"
#include "host/calc/engine.h"
#include "host/cell_format.h"
#include "host/format_conditions.h"
#include "host/format_constants.h"
#include "host/model.h"

namespace host::testing {
namespace {

class JournalTest : public HostTest {
protected:
    Workbook Book() { return app.ActiveWorkbook(); }
    const Journal& J() { return Book().Data()->journal; }
};

TEST_F(JournalTest, EachChangeIsOneEntryOfItsKindSheetAndCells) {
    EXPECT_TRUE(Book().Saved());
    EXPECT_EQ(Book().ChangeCount(), 0u);
    R("A1:A2").SetValue(1.0);
    R("A1:A2").AutoFill(R("A1:A6"));  // written cell by cell inside, one change outside
    R("A1:B6").Copy(R("D1"));
    R("2:3").Insert();
    R("C1").SetColumnWidth(20);
    Book().Names().Add("Total", R("A1:A6"));
    ASSERT_EQ(J().Entries().size(), 6u);
    EXPECT_EQ(Book().ChangeCount(), 6u);
    EXPECT_FALSE(Book().Saved());
    const ChangeRecord& fill = J().Entries()[1];
    EXPECT_EQ(fill.kind, ChangeKind::Cells);
    EXPECT_EQ(fill.sheet, Sheet().Data()->id);
    EXPECT_EQ(fill.area, (Rect{1, 1, 6, 1}));
    EXPECT_EQ(J().Entries()[3].kind, ChangeKind::Rows);
    EXPECT_EQ(J().Entries()[4].kind, ChangeKind::Layout);
    EXPECT_EQ(J().Entries()[5].kind, ChangeKind::Names);
    EXPECT_EQ(J().Entries()[5].sheet, 0u);
    Book().SetSaved(true);
    EXPECT_TRUE(Book().Saved());
    EXPECT_EQ(Book().ChangeCount(), 6u);
}

TEST_F(JournalTest, RefusedChangesAndRecalculationsRecordNothing) {
    R("A1").SetValue(2.0);
    R("A2").SetFormula("=A1*3");
    R("B1:C2").SetFormulaArray("=A1:B2");
    Worksheet locked = Sheet().Parent().Sheets().Add();
    locked.Cells(1, 1).SetValue(1.0);
    locked.Protect();
    Sheet().Parent().Sheets().Item("Sheet1").Activate();
    Book().SetSaved(true);
    const uint64_t before = Book().ChangeCount();
    app.SetAlertHandler([](const std::string&) { return false; });
    R("D1").SetValue(1.0);
    R("D2").SetValue(2.0);
    const uint64_t written = Book().ChangeCount();
    Book().SetSaved(true);
    const std::vector<std::function<void()>> refusals = {
        [&] { R("A3").SetValue("=1+"); },                 // does not parse
        [&] { R("B1").SetValue(5.0); },                   // part of an array
        [&] { locked.Cells(1, 1).SetValue(7.0); },        // protected sheet
        [&] { locked.Cells(2, 2).Merge(); },              // protected sheet
        [&] { R("A1:B2").FormatConditions().Delete(); },  // nothing to delete: no change
        [&] { R("D1:D2").Merge(); },                      // declined at the prompt
        [&] { R("F1:F2").UnMerge(); },                    // nothing merged there
        [&] { R("F1").Replace("zzz", "y"); },             // nothing found
    };
    for (size_t i = 0; i < refusals.size(); ++i) {
        runtime::TryStep(refusals[i]);
        EXPECT_EQ(Book().ChangeCount(), written) << "refusal " << i;
        EXPECT_TRUE(Book().Saved()) << "refusal " << i;
    }
    // Results the engine stores are no change.
    app.SetCalculation(xlCalculationManual);
    R("A1").SetValue(5.0);
    Book().SetSaved(true);
    const uint64_t manual = Book().ChangeCount();
    app.SetCalculation(xlCalculationAutomatic);
    EXPECT_EQ(R("A2").Value(), runtime::Variant(15.0));
    EXPECT_EQ(Book().ChangeCount(), manual);
    EXPECT_TRUE(Book().Saved());
    EXPECT_GT(written, before);
}

TEST_F(JournalTest, KeepsTheNewestEntriesAndCountsThemAll) {
    const size_t writes = 3 * Journal::kKept + 5;
    for (size_t i = 0; i < writes; ++i) R("A1").SetValue(double(i));
    EXPECT_EQ(Book().ChangeCount(), writes);
    EXPECT_LE(J().Entries().size(), 2 * Journal::kKept);
    EXPECT_GE(J().Entries().size(), Journal::kKept);
}

TEST_F(JournalTest, SheetsAndTheirChangesKeepTheirIdentity) {
    Worksheet first = Sheet();
    Worksheet added = Book().Sheets().Add();
    first.Copy(std::nullopt, added);
    Worksheet copy = Book().Sheets().Item("Sheet1 (2)");
    EXPECT_NE(first.Data()->id, added.Data()->id);
    EXPECT_NE(copy.Data()->id, first.Data()->id);
    EXPECT_NE(copy.Data()->id, added.Data()->id);
    added.SetName("Renamed");
    added.Cells(1, 1).SetValue(1.0);
    EXPECT_EQ(J().Entries().back().sheet, added.Data()->id);
    EXPECT_EQ(J().Entries()[J().Entries().size() - 2].kind, ChangeKind::Sheets);
    // Another workbook keeps its own journal.
    Workbook other = app.Workbooks().Add();
    EXPECT_TRUE(other.Saved());
    EXPECT_EQ(other.ChangeCount(), 0u);
}

// Widths and hidden lines are recorded, but they are no cell change: nothing recalculates.
TEST_F(JournalTest, WidthsAndHiddenLinesRaiseNoCellChange) {
    R("A1").SetValue("a much longer text");
    R("B1").SetFormula("=NOW()");  // volatile: any cell change recomputes it
    R("B1").Value();                 // computed now, as it was entered
    int told = 0;
    auto counted = app.CellsChanged.Attach([&](SheetData&, const Rect&) { ++told; });
    const uint64_t computed = app.CalcEngine().Computed();
    const uint64_t changes = Book().ChangeCount();
    R("A:B").EntireColumn().AutoFit();
    R("C1").SetColumnWidth(3);
    R("2:3").EntireRow().SetHidden(true);
    R("D:D").EntireColumn().SetHidden(true);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(app.CalcEngine().Computed(), computed);
    EXPECT_EQ(Book().ChangeCount(), changes + 4);
    EXPECT_EQ(J().Entries().back().kind, ChangeKind::Layout);
}

// A format set over a range of many areas is one change: one entry and one notification over
// the cells that hold them all, whatever the property.
TEST_F(JournalTest, AFormatOverManyAreasIsOneChange) {
    Range cells = R("B2");
    for (int r = 4; r <= 400; r += 2) cells = app.Union(cells, Sheet().Cells(r, 2));
    cells = app.Union(cells, R("D3:E5"));
    std::vector<Rect> told;
    auto counted = app.CellsChanged.Attach([&](SheetData&, const Rect& a) { told.push_back(a); });
    const std::function<void()> changes[] = {
        [&] { cells.Interior().SetColorIndex(6); },
        [&] { cells.Font().SetBold(true); },
        [&] { cells.SetHorizontalAlignment(xlCenter); },
        [&] { cells.SetNumberFormat("0.00"); },
        [&] { cells.Borders(xlDiagonalDown).SetLineStyle(xlDash); },
        [&] { cells.Borders(xlInsideVertical).SetWeight(xlThick); },
    };
    for (const auto& change : changes) {
        const uint64_t before = Book().ChangeCount();
        told.clear();
        change();
        EXPECT_EQ(Book().ChangeCount(), before + 1);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(J().Entries().back().kind, ChangeKind::Formats);
    }
    // The inside line of D3:E5 alone: its left and right parts are told as one.
    EXPECT_EQ(told[0], (Rect{3, 4, 5, 5}));
    told.clear();
    R("B2").Borders(xlInsideVertical).SetWeight(xlThick);  // no inside line: nothing changes
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(R("B400").Interior().ColorIndex(), 6);
    EXPECT_TRUE(R("B398").Font().Bold());
    EXPECT_EQ(R("B3").Interior().ColorIndex(), xlColorIndexNone);
    EXPECT_EQ(R("E4").Borders(xlEdgeLeft).Weight(), xlThick);
}

// Merged areas wider than one column are left out of the fit, wherever they start and end.
TEST_F(JournalTest, AutoFitLeavesOutTextsOfMergedAreasAcrossColumns) {
    app.SetDisplayAlerts(false);
    R("A1").SetValue("merged across, long");
    R("A1:B1").Merge();
    R("A3").SetValue("tall merged, long text");
    R("A3:B6").Merge();
    R("A4:A5").Merge();  // inside the tall one: merging takes it in
    R("A8").SetValue("one column merge, counted");
    R("A8:A9").Merge();
    R("A5").SetValue("x");
    R("A10").SetValue("abc");
    R("A:A").EntireColumn().AutoFit();
    // Only "one column merge, counted" (25 half-widths) and "abc" count.
    EXPECT_DOUBLE_EQ(R("A1").ColumnWidth(), 25.63);
    R("A8:A9").UnMerge();
    R("A8").ClearContents();
    R("A:A").EntireColumn().AutoFit();
    EXPECT_DOUBLE_EQ(R("A1").ColumnWidth(), 3.63);
}

}  // namespace
}  // namespace host::testing
