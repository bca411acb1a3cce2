/*
 * Drives copying, pasting, filling, picking special cells and fitting columns through Range and
 * Worksheet calls, then reads values, formulas, formats and merges back from the sheet. A Copy
 * without a destination leaves a pending copy that later Paste and PasteSpecial calls read, so
 * those tests copy first and select or name the target afterwards. Much of the checking is
 * table-driven: a loop clears the cells it uses, rebuilds what it needs and runs one case, so
 * cases do not lean on each other. Refused calls go through ErrorOf, which is compared with 1004.
 * Tests that add custom lists use a fixture with its own configuration directory; others run on
 * HostTest directly.
 */
#include <cstdlib>
#include <filesystem>

#include "fixture.h"
#include "host/cell_format.h"
#include "host/format_conditions.h"
#include "host/hyperlinks.h"
#include "host/model.h"

namespace host::testing {
namespace {

// Gives each test a configuration directory of its own, so that lists added by one test neither
// show up in another nor touch those of the person running it.
class ClipboardFillTest : public HostTest {
protected:
    // The body runs after HostTest's own constructor, so the variable takes effect only for what
    // reads it from here on. The test's name in the path keeps tests apart.
    ClipboardFillTest() {
        dir = std::filesystem::temp_directory_path() /
              ("zestra-lists-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before its destructor may have left a directory of the same name, and
        // its lists would upset the counts below.
        std::filesystem::remove_all(dir);
        setenv("ZESTRA_CONFIG_HOME", dir.c_str(), 1);
    }
    // This runs before HostTest's destructor. The variable belongs to the whole process, so
    // leaving it set would point later tests at a directory that is gone.
    ~ClipboardFillTest() override {
        std::filesystem::remove_all(dir);
        unsetenv("ZESTRA_CONFIG_HOME");
    }
    std::filesystem::path dir;
};

// The destination lies on another sheet and holds a value of its own, so both a lost sheet
// reference and a stray value would show.
TEST_F(ClipboardFillTest, PasteFormatsBringsFormatsAndMergesButNoValuesAcrossSheets) {
    R("A1").SetValue("src");
    R("A1:B2").Merge();
    R("A1:B2").Interior().SetColorIndex(6);
    R("A1:B2").Borders().SetLineStyle(xlContinuous);
    R("A1:B2").Copy();
    Worksheet other = app.Sheets().Add();
    other.Range("D4").SetValue("mine");
    other.Range("D4").PasteSpecial(xlPasteFormats, xlPasteSpecialOperationNone);
    // E5 is asked, not the top-left D4, to prove that the whole 2 by 2 merge moved: A1:B2 becomes
    // D4:E5.
    EXPECT_EQ(other.Range("E5").MergeArea().Address(), "$D$4:$E$5");
    EXPECT_EQ(other.Range("E5").Interior().ColorIndex(), 6);
    EXPECT_EQ(other.Range("D4:E5").Borders(xlEdgeBottom).LineStyle(), xlContinuous);
    EXPECT_EQ(other.Range("D4").Value(), runtime::Variant("mine"));
    // Worksheet.Paste pastes everything onto the selection.
    other.Range("H1").Select();
    other.Paste();
    EXPECT_EQ(other.Range("H1").Value(), runtime::Variant("src"));
    EXPECT_EQ(other.Range("H1").MergeArea().Address(), "$H$1:$I$2");
    // An operation given together with xlPasteFormats is refused, even though a copy is still
    // pending.
    EXPECT_EQ(ErrorOf([&] { other.Range("A1").PasteSpecial(xlPasteFormats, 2); }), 1004);
    // Leaving copy mode drops the pending copy, so the Paste that follows has nothing to write and
    // raises the error.
    app.SetCutCopyMode(false);
    EXPECT_EQ(ErrorOf([&] { other.Paste(); }), 1004);
}

// Sheet().Copy() without a position puts the copy into a new workbook and makes it active, which
// is how the test gets hold of it through ActiveSheet.
TEST_F(ClipboardFillTest, SheetCopyToANewWorkbookKeepsFormatsMergesAndLinks) {
    R("B2").Interior().SetColorIndex(40);
    R("C:C").Font().SetBold(true);
    R("A1:B1").Merge();
    Sheet().Hyperlinks().Add(R("D1"), "http://example.com");
    Sheet().Copy();
    Worksheet copy = app.ActiveSheet();
    EXPECT_NE(copy.Parent(), app.Workbooks()(1));
    EXPECT_EQ(copy.Range("B2").Interior().ColorIndex(), 40);
    // C9 was never written; its bold can come only from the format of column C, so column formats
    // must be copied as well as cells.
    EXPECT_TRUE(copy.Range("C9").Font().Bold());
    EXPECT_EQ(copy.Range("B1").MergeArea().Address(), "$A$1:$B$1");
    EXPECT_EQ(copy.Hyperlinks().Item(1).Address(), "http://example.com");
}

TEST_F(ClipboardFillTest, CustomListsPersistAndAreNotAddedTwice) {
    // Counts are taken relative to the built-in lists, whose number the test does not fix.
    const int builtIn = app.CustomListCount();
    app.AddCustomList({"张", "王", "李"});
    app.AddCustomList({"张", "王", "李"});
    R("A1").SetValue("x");
    R("A2").SetValue("y");
    // The list is read from the cells, giving x and y. Of the three additions one is a repeat, so
    // the count rises by two.
    app.AddCustomList(R("A1:A2"));
    EXPECT_EQ(app.CustomListCount(), builtIn + 2);
    EXPECT_EQ(app.GetCustomListContents(builtIn + 1), (std::vector<std::string>{"张", "王", "李"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "custom_lists.txt"));
    Application another;  // another run of the host sees the same lists
    EXPECT_EQ(another.CustomListCount(), builtIn + 2);
    // Lists are numbered from 1 with the built-in ones first, so the second added list is builtIn
    // + 2. The capitals show that the lookup ignores case.
    EXPECT_EQ(app.GetCustomListNum({"X", "Y"}), builtIn + 2);
}

TEST_F(ClipboardFillTest, AutoFillContinuesListsAndNumbersAndCopiesTheRest) {
    // The list cases below count positions in this list modulo 3. "alpha", "gamma" are positions 0
    // and 2, a step of 2, so 4, 6 and 8 wrap to 1, 0 and 2: Beta, Alpha, Gamma. A step of -1 from
    // Beta to Alpha wraps the other way, to Gamma. The number in "Q3", "Q2" runs on to 1, 0, -1,
    // and the last is written without its sign as "Q1".
    app.AddCustomList({"Alpha", "Beta", "Gamma"});
    struct Case {
        std::vector<runtime::Variant> source;
        std::vector<runtime::Variant> expected;
    } cases[] = {
        {{"beta"}, {"Gamma", "Alpha", "Beta"}},           // case ignored, wraps
        {{"星期五"}, {"星期六", "星期日", "星期一"}},
        {{1.0, 3.0}, {5.0, 7.0, 9.0}},                    // numbers by their step
        {{7.0}, {7.0, 7.0, 7.0}},                         // one number is copied
        {{"x", 2.0}, {"x", 3.0, "x"}},                    // a number beside a text steps by 1
        {{1.0, "x"}, {2.0, "x", 3.0}},
        {{"other"}, {"other", "other", "other"}},
        {{"第1组"}, {"第2组", "第3组", "第4组"}},          // the number inside a text
        {{"Year 1"}, {"Year 2", "Year 3", "Year 4"}},
        {{"A1"}, {"A2", "A3", "A4"}},
        {{"A09"}, {"A10", "A11", "A12"}},                 // as wide as it was
        {{"1号"}, {"2号", "3号", "4号"}},
        {{"Item 3", "Item 5"}, {"Item 7", "Item 9", "Item 11"}},
        {{"Q3", "Q2"}, {"Q1", "Q0", "Q1"}},               // downwards, then up again
        {{"A1", "B1"}, {"A2", "B2", "A3"}},               // different words: each by 1
        {{"alpha", "gamma"}, {"Beta", "Alpha", "Gamma"}}, // list items by their step
        {{"Beta", "Alpha"}, {"Gamma", "Beta", "Alpha"}},
        {{"Alpha", "Beta", "Alpha"}, {"Beta", "Gamma", "Alpha"}},  // unequal steps: by one
        {{"星期一", "星期三"}, {"星期五", "星期日", "星期二"}},
        {{"Beta", "x"}, {"Gamma", "x", "Alpha"}},
        {{1.0, 2.0}, {3.0, 4.0, 5.0}},
        {{1.0, 1.0}, {1.0, 1.0, 1.0}},
        // A line that leaves the double range stores #NUM!, never an infinity or NaN.
        {{1e308, 1.5e308}, {runtime::ErrorValue::Num, runtime::ErrorValue::Num, runtime::ErrorValue::Num}},
        {{-1e308, -1.7e308}, {runtime::ErrorValue::Num, runtime::ErrorValue::Num, runtime::ErrorValue::Num}},
        {{runtime::Date{45000}}, {runtime::Date{45001}, runtime::Date{45002}, runtime::Date{45003}}},
        {{runtime::Date{45000}, runtime::Date{45007}},
         {runtime::Date{45014}, runtime::Date{45021}, runtime::Date{45028}}},
    };
    // The k source cells fill rows 1 to k. The destination must include the source, so it is k + 3
    // rows long and the three filled cells start at row k + 1.
    for (const auto& c : cases) {
        R("A1:A10").Clear();
        const int k = int(c.source.size());
        for (int i = 0; i < k; ++i) Sheet().Cells(i + 1, 1).SetValue(c.source[i]);
        Range src = R("A1").Resize(k);
        src.AutoFill(R("A1").Resize(k + 3));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Sheet().Cells(k + i + 1, 1).Value(), c.expected[i]) << k << " " << i;
    }
    // Unevenly spaced numbers follow their least-squares line, as the host's linear trend.
    R("A1:A10").Clear();
    // The points (1,1), (2,3), (3,4) have means 2 and 8/3 and a slope of 3/2. Row 4 is 8/3 + 3 =
    // 17/3 and row 5 is 8/3 + 9/2 = 43/6, compared with a tolerance because of rounding.
    R("A1").SetValue(1.0);
    R("A2").SetValue(3.0);
    R("A3").SetValue(4.0);
    R("A1:A3").AutoFill(R("A1:A5"));
    EXPECT_NEAR(R("A4").Value().AsNumber(), 17.0 / 3, 1e-12);
    EXPECT_NEAR(R("A5").Value().AsNumber(), 43.0 / 6, 1e-12);
    // A lone number steps as a series, and beside a text anywhere in the source selection.
    R("J1").SetValue(5.0);
    // Without xlFillSeries a lone number is copied, as the 7.0 case above shows; with it the step
    // is 1, giving 5, 6, 7.
    R("J1").AutoFill(R("J1:J3"), xlFillSeries);
    EXPECT_EQ(R("J3").Value(), runtime::Variant(7.0));
    R("K1").SetValue(1.0);
    R("L1").SetValue("SALES");
    // Column K alone holds one number and would just be copied. The text in L1, in another column
    // of the same source, makes it count 1 to 4.
    R("K1:L1").AutoFill(R("K1:L4"));
    EXPECT_EQ(R("K4").Value(), runtime::Variant(4.0));
    EXPECT_EQ(R("L4").Value(), runtime::Variant("SALES"));
    R("C1").SetValue("Alpha");
    // The destination extends to the right, so the list runs across the row instead of down.
    R("C1").AutoFill(R("C1:E1"));
    EXPECT_EQ(R("E1").Value(), runtime::Variant("Gamma"));
    // The destination does not contain the source cell, so there is no direction to fill in and
    // the call is refused.
    EXPECT_EQ(ErrorOf([&] { R("C1").AutoFill(R("D5:D6")); }), 1004);
    R("G1").SetValue("t");
    R("G1").Interior().SetColorIndex(3);
    // FillDown takes the top row of the range as its source and carries the format along with the
    // value.
    R("G1:G3").FillDown();
    EXPECT_EQ(R("G3").Value(), runtime::Variant("t"));
    EXPECT_EQ(R("G3").Interior().ColorIndex(), 3);
}

TEST_F(ClipboardFillTest, SpecialCellsVisibleAndConstants) {
    R("A1").SetValue(1.0);
    R("A2").SetValue("t");
    R("B1").SetValue(2.0);
    R("B2").SetValue(true);
    R("C3").SetValue(runtime::ErrorValue::NA);
    struct Case { int value; const char* address; } cases[] = {
        {xlNumbers, "$A$1:$B$1"}, {xlTextValues, "$A$2"}, {xlLogical, "$B$2"},
        {xlErrors, "$C$3"}, {xlNumbers | xlTextValues, "$A$1:$B$1,$A$2"}};
    for (auto c : cases)
        EXPECT_EQ(R("A1:C3").SpecialCells(xlCellTypeConstants, c.value).Address(), c.address);
    // A single cell stands for the whole used area of the sheet, so asking A1 also finds B1.
    EXPECT_EQ(R("A1").SpecialCells(xlCellTypeConstants, xlNumbers).Address(), "$A$1:$B$1");
    EXPECT_EQ(ErrorOf([&] { R("D1:D9").SpecialCells(xlCellTypeConstants); }), 1004);
    // No formula exists yet, and finding nothing is an error, not an empty range.
    EXPECT_EQ(ErrorOf([&] { R("A1:C3").SpecialCells(xlCellTypeFormulas); }), 1004);
    R("C1").SetValue("=A1*2");
    // A2 holds "t", so this formula has a text result. The type filter goes by the result, which
    // is why xlTextValues picks C2 and leaves out C1, whose result is 2.
    R("C2").SetValue("=A2");
    EXPECT_EQ(R("A1:C3").SpecialCells(xlCellTypeFormulas).Address(), "$C$1:$C$2");
    EXPECT_EQ(R("A1:C3").SpecialCells(xlCellTypeFormulas, xlTextValues).Address(), "$C$2");
    // C1 now shows a number as well, but it comes from a formula and so does not count among the
    // constants.
    EXPECT_EQ(R("A1:C3").SpecialCells(xlCellTypeConstants, xlNumbers).Address(), "$A$1:$B$1");

    // With rows 3:4 and column B hidden, A1:C6 falls into four rectangles: rows 1:2 and 5:6, each
    // split into A and C. The address lists the upper band first, left to right.
    R("3:4").SetHidden(true);
    R("B:B").SetHidden(true);
    EXPECT_EQ(R("A1:C6").SpecialCells(xlCellTypeVisible).Address(), "$A$1:$A$2,$C$1:$C$2,$A$5:$A$6,$C$5:$C$6");
    // Hiding needs whole rows or whole columns; a single cell is refused.
    EXPECT_EQ(ErrorOf([&] { R("A1").SetHidden(true); }), 1004);
    // The window shows as many visible rows as it has room for.
    app.ActiveWindow().SetVisibleSize(5, 3);
    // Room for 5 rows and 3 columns is filled by visible ones only: rows 1, 2, 5, 6, 7 and columns
    // A, C, D. The range spans the hidden ones between them, hence D7.
    EXPECT_EQ(app.ActiveWindow().VisibleRange().Address(), "$A$1:$D$7");
}

TEST_F(ClipboardFillTest, AutoFitCountsCjkAsTwoHalfWidths) {
    R("A1").SetValue("abcd");
    R("A2").SetValue("张三");
    R("B1").SetValue("张三丰先生");
    R("A:B").EntireColumn().AutoFit();
    // The width is the count of half-width characters plus 0.63. "abcd" counts 4 and so does "张三"
    // with two characters of 2 each; the five characters in B1 count 10.
    EXPECT_NEAR(R("A1").ColumnWidth(), 4.63, 1e-9);
    EXPECT_NEAR(R("B1").ColumnWidth(), 10.63, 1e-9);
    // Column C was not fitted and keeps the default width.
    EXPECT_NEAR(R("C1").ColumnWidth(), 8.38, 1e-9);
    // Fitting needs a range taken as rows or columns; a plain block of cells is refused.
    EXPECT_EQ(ErrorOf([&] { R("A1:B2").AutoFit(); }), 1004);
    R("A1:A1").Columns().AutoFit();  // only the cells of the range count
    EXPECT_NEAR(R("A1").ColumnWidth(), 4.63, 1e-9);
}

// The same value fits as wide as its format shows it, whichever cell of the column came first,
// and a formula's width is that of its result as it stands now.
TEST_F(ClipboardFillTest, AutoFitMeasuresEachValueUnderItsOwnFormat) {
    // One value under three formats: 1234.5 as it stands has 6 characters, "0.000" makes 8 and "0"
    // makes 4. The widest decides, so a width remembered by value alone would be wrong.
    R("A1:A3").SetValue(1234.5);
    R("A2").SetNumberFormat("0.000");
    R("A3").SetNumberFormat("0");
    R("B1").SetValue("x");
    R("B2").SetFormula("=A1*10");
    R("A:B").EntireColumn().AutoFit();
    EXPECT_NEAR(R("A1").ColumnWidth(), 8.63, 1e-9);  // 1234.500
    EXPECT_NEAR(R("B1").ColumnWidth(), 5.63, 1e-9);  // 12345
    // This changes the result of B2 without writing to column B, so a fit that used the earlier
    // 12345 would leave the column too wide. It also shows that fitting narrows columns.
    R("A1").SetValue(300.0);
    R("A2").SetNumberFormat("0");
    R("A:B").EntireColumn().AutoFit();
    EXPECT_NEAR(R("A1").ColumnWidth(), 4.63, 1e-9);  // 1235 under "0", twice
    EXPECT_NEAR(R("B1").ColumnWidth(), 4.63, 1e-9);  // 3000
}

}  // namespace
}  // namespace host::testing

namespace host::testing {
namespace {

// Each case performs one copy or fill, then inspects one cell of the result: its formula, the
// block it belongs to and its value.
TEST_F(HostTest, PastedAndFilledArrayFormulasLandAsArraysWithMovedReferences) {
    struct Case {
        const char* name;
        std::function<void(Application&)> copy;
        const char* cell;
        const char* formula;
        const char* block;
        double value;  // with A1..A6 = 1..6
    } cases[] = {
        {"paste", [](Application& t) { t.Range("C1:D2").Copy(t.Range("C4")); }, "D5", "=A4*{1,2;3,4}", "$C$4:$D$5", 16},
        {"paste special all", [](Application& t) { t.Range("C1:D2").Copy(); t.Range("C3").PasteSpecial(xlPasteAll, xlPasteSpecialOperationNone); },
         "C3", "=A3*{1,2;3,4}", "$C$3:$D$4", 3},
        {"paste of part of a block", [](Application& t) { t.Range("D1:D2").Copy(t.Range("J1")); }, "J2", "=G1*{1,2;3,4}", "$J$1:$J$2", 0},
        {"autofill of a block", [](Application& t) { t.Range("C1:D2").AutoFill(t.Range("C1:D6")); }, "D5", "=A5*{1,2;3,4}", "$C$5:$D$6", 10},
        {"autofill of one cell", [](Application& t) { t.Range("H1").AutoFill(t.Range("H1:H3")); }, "H3", "=A3+1", "$H$3", 4},
        {"fill down", [](Application& t) { t.Range("H1:H4").FillDown(); }, "H4", "=A4+1", "$H$4", 5},
    };
    // In the first case the block moves down 3 rows, so A1 becomes A4, and D5 is its lower right
    // element: 4 * 4 = 16. Copying D1:D2 to J1 moves 6 columns right, so A1 becomes G1, which is
    // empty and gives 0; only the copied part forms the new block.
    for (const auto& c : cases) {
        R("A1:Z20").Clear();
        for (int r = 1; r <= 6; ++r) Sheet().Cells(r, 1).SetValue(r);
        R("C1:D2").SetFormulaArray("=A1*{1,2;3,4}");
        // An array of one cell fills as separate one-cell arrays, so H3 reports itself as its
        // block and not H1:H3.
        R("H1").SetFormulaArray("=A1+1");
        c.copy(app);
        EXPECT_EQ(R(c.cell).FormulaArray(), std::optional<std::string>(c.formula)) << c.name;
        EXPECT_EQ(R(c.cell).CurrentArray().Address(), c.block) << c.name;
        EXPECT_EQ(R(c.cell).Value(), runtime::Variant(c.value)) << c.name;
        // Any cell of a block reports the same formula, written relative to the block's top-left
        // cell, so the corner must agree with the cell checked above.
        EXPECT_EQ(R(c.block).Cells(1, 1).FormulaArray(), std::optional<std::string>(c.formula)) << c.name;
    }
    // The copy is registered for calculation: it follows a change of what it reads.
    R("A1:Z20").Clear();
    R("C1:D2").SetFormulaArray("=A1*{1,2;3,4}");
    // Three columns right and two rows down turns A1 into D3. G4 is the element multiplied by 4,
    // so it goes from 0 to 8 once D3 is 2.
    R("C1:D2").Copy(R("F3"));  // reads D3
    EXPECT_EQ(R("G4").Value(), runtime::Variant(0.0));
    R("D3").SetValue(2);
    EXPECT_EQ(R("G4").Value(), runtime::Variant(8.0));
    // Part of an array in the way is refused; nothing changes.
    EXPECT_EQ(ErrorOf([&] { R("C1:D2").Copy(R("G2")); }), 1004);
    // Filling into column C would overwrite C1:C2 and leave D1:D2 behind, half of the array.
    EXPECT_EQ(ErrorOf([&] { R("B1:B2").AutoFill(R("B1:C2")); }), 1004);
    EXPECT_EQ(R("G4").CurrentArray().Address(), "$F$3:$G$4");
}

}  // namespace
}  // namespace host::testing

namespace host::testing {
namespace {

// Areas that line up are pasted side by side or one below another, without the cells between them.
// A1:A2,C1:C2 at E1 puts column C into F, and "skipped" from B1 must not appear.
TEST_F(HostTest, CopyOfAreasThatShareRowsOrColumnsPastesThemPackedTogether) {
    R("A1").SetValue(1);
    R("A2").SetValue(2);
    R("C1").SetValue(3);
    R("C2").SetFormula("=C5");
    R("B1").SetValue("skipped");
    struct Case {
        const char* areas;
        const char* dest;
        std::vector<std::pair<const char*, runtime::Variant>> expect;
    } cases[] = {
        {"A1:A2,C1:C2", "E1", {{"E1", 1.0}, {"E2", 2.0}, {"F1", 3.0}, {"G1", runtime::Variant()}}},
        {"C1:C2,A1:A2", "E1", {{"E1", 1.0}, {"F1", 3.0}}},  // in the order of the sheet
        {"A1:C1,A2:C2", "E5", {{"E5", 1.0}, {"F5", "skipped"}, {"E6", 2.0}, {"E7", runtime::Variant()}}},
        {"A1,A2", "H9", {{"H9", 1.0}, {"H10", 2.0}}},
    };
    for (const auto& c : cases) {
        R("E1:J20").Clear();
        R(c.areas).Copy();
        R(c.dest).Select();
        Sheet().Paste();
        for (const auto& [cell, value] : c.expect) EXPECT_EQ(R(cell).Value(), value) << c.areas << " " << cell;
    }
    // C2 lands in F2, three columns to the right, so C5 becomes F5. The first area moved four
    // columns, and using its distance would give G5.
    R("A1:A2,C1:C2").Copy(R("E1"));
    EXPECT_EQ(R("F2").Formula(), "=F5");  // moved by its own area's distance
    // The three refusals differ: areas of unequal height, areas that share neither rows nor
    // columns, and areas that overlap in B1.
    for (const char* refused : {"A1:A2,C1:C3", "A1,B2", "A1:B1,B1:C1"})
        EXPECT_EQ(ErrorOf([&] { R(refused).Copy(); }), 1004) << refused;
}

TEST_F(HostTest, PasteRepeatsTheCopyOverAWholeMultipleAndIntoEveryArea) {
    using V = runtime::Variant;
    R("A1").SetValue(1);
    // The reference tells where each repeat landed: a copy at D1 reads D10, and one at F3 reads
    // F12. A repeat that reused the first copy's shift would show the wrong address.
    R("B1").SetFormula("=A10");
    R("A2").SetValue(2);
    R("A2:B2").Merge();
    struct Case {
        const char* dest;
        std::vector<std::pair<const char*, V>> values;  // empty Variant: left empty
        std::vector<std::pair<const char*, const char*>> formulas;
        std::vector<const char*> merged;  // top-left cells of pasted merges
    } cases[] = {
        {"D1:G4",
         {{"D1", 1.0}, {"F1", 1.0}, {"D3", 1.0}, {"F3", 1.0}, {"F4", 2.0}, {"H1", V()}, {"D5", V()}},
         {{"E1", "=D10"}, {"G1", "=F10"}, {"E3", "=D12"}, {"G3", "=F12"}},
         {"D2", "F2", "D4", "F4"}},
        // Columns not a multiple: one copy across, two down.
        {"D1:F4", {{"D1", 1.0}, {"D3", 1.0}, {"F1", V()}, {"F3", V()}}, {{"E3", "=D12"}}, {"D4"}},
        {"D1", {{"D1", 1.0}, {"D3", V()}}, {{"E1", "=D10"}}, {"D2"}},
        {"D1:D1", {{"D1", 1.0}, {"D3", V()}}, {}, {}},
        {"D1:E6", {{"D1", 1.0}, {"D3", 1.0}, {"D5", 1.0}, {"D7", V()}}, {{"E5", "=D14"}}, {"D6"}},
        {"D1:E2,H5:I8", {{"D1", 1.0}, {"H5", 1.0}, {"H7", 1.0}, {"D3", V()}}, {{"I7", "=H16"}},
         {"D2", "H6", "H8"}},
    };
    // Runs the same expectations after each of the three ways to paste; `how` says in a failure
    // which one it was.
    auto check = [&](const Case& c, const char* how) {
        for (const auto& [cell, value] : c.values) EXPECT_EQ(R(cell).Value(), value) << how << c.dest << " " << cell;
        for (const auto& [cell, f] : c.formulas) EXPECT_EQ(R(cell).Formula(), V(f)) << how << c.dest << " " << cell;
        for (const char* cell : c.merged) {
            const Range m = R(cell).MergeArea();
            // The source merge is one row by two columns, so each pasted one must have just that
            // size, starting at the listed cell.
            EXPECT_EQ(m.Address(), R(cell).Resize(1, 2).Address()) << how << c.dest << " " << cell;
        }
    };
    for (const auto& c : cases) {
        // Clearing starts at column C so that the source in A1:B2 survives for the next round.
        R("C1:Z30").Clear();
        R("A1:B2").Copy(R(c.dest));
        check(c, "Copy ");
        R("C1:Z30").Clear();
        R("A1:B2").Copy();
        R(c.dest).Select();
        Sheet().Paste();
        check(c, "Paste ");
        R("C1:Z30").Clear();
        R("A1:B2").Copy();
        R(c.dest).PasteSpecial(xlPasteAll, xlPasteSpecialOperationNone);
        check(c, "PasteSpecial ");
    }

    // A multi-area destination with an area that cannot take the copy is refused whole.
    R("C1:Z30").Clear();
    // H5:H6 is one column wide and cannot hold a copy of two columns, although D1:E2 fits exactly.
    EXPECT_EQ(ErrorOf([&] { R("A1:B2").Copy(R("D1:E2,H5:H6")); }), 1004);
    R("A1:B2").Copy();
    // H5:I7 has three rows, which is no multiple of two. The checks below show that D1:E2, the
    // area that fits, was not written before the refusal.
    EXPECT_EQ(ErrorOf([&] { R("D1:E2,H5:I7").PasteSpecial(xlPasteAll, xlPasteSpecialOperationNone); }), 1004);
    EXPECT_TRUE(R("D1").Value().IsEmpty());
    EXPECT_FALSE(R("D2").MergeCells());

    // Operations repeat too.
    R("D1:D3").SetValue(10);
    // A1 holds 1 and is added to the 10 in each cell of the destination, giving 11 three times.
    R("A1").Copy();
    R("D1:D3").PasteSpecial(xlPasteValues, xlPasteSpecialOperationAdd);
    for (const char* cell : {"D1", "D2", "D3"}) EXPECT_EQ(R(cell).Value(), V(11.0)) << cell;
}

TEST_F(HostTest, PasteSpecialOperationsCombineValues) {
    struct Case {
        int operation;
        bool skipBlanks;
        runtime::Variant source;
        const char* under;  // typed into the cell below the paste; nullptr leaves it empty
        runtime::Variant value;
        const char* formula;  // nullptr: a constant is left
    } cases[] = {
        {xlPasteSpecialOperationAdd, false, 2.0, "10", 12.0, nullptr},
        {xlPasteSpecialOperationSubtract, false, 2.0, "10", 8.0, nullptr},
        {xlPasteSpecialOperationMultiply, false, 2.0, "10", 20.0, nullptr},
        {xlPasteSpecialOperationDivide, false, 2.0, "10", 5.0, nullptr},
        {xlPasteSpecialOperationDivide, false, 0.0, "10", runtime::ErrorValue::Div0, nullptr},
        {xlPasteSpecialOperationSubtract, false, 2.0, nullptr, -2.0, nullptr},
        {xlPasteSpecialOperationAdd, false, runtime::Variant(), nullptr, runtime::Variant(), nullptr},
        {xlPasteSpecialOperationMultiply, false, runtime::Variant(), "10", 0.0, nullptr},  // blank is 0
        {xlPasteSpecialOperationMultiply, true, runtime::Variant(), "10", 10.0, nullptr},  // skipped
        {xlPasteSpecialOperationAdd, false, 2.0, "t", "t", nullptr},
        {xlPasteSpecialOperationAdd, false, 2.0, "'7", 9.0, nullptr},  // a text that reads as 7
        {xlPasteSpecialOperationAdd, false, "x", "10", "x", nullptr},
        {xlPasteSpecialOperationMultiply, false, 2.0, "=3+2", 10.0, "=(3+2)*2"},
        {xlPasteSpecialOperationAdd, false, runtime::Date{45000}, "10", 45010.0, nullptr},
        {xlPasteSpecialOperationAdd, false, "=1+1", "10", 12.0, nullptr},  // the copy's value
        {xlPasteSpecialOperationSubtract, false, "=1+1", "=3+2", 3.0, "=(3+2)-2"},
    };
    // Both inputs go through SetValue, so a text starting with "=" becomes a formula and "'7"
    // becomes the text 7.
    for (const auto& c : cases) {
        R("A1:B1").Clear();
        R("A1").SetValue(c.source);
        if (c.under) R("B1").SetValue(c.under);
        R("A1").Copy();
        R("B1").PasteSpecial(xlPasteValues, c.operation, c.skipBlanks);
        EXPECT_EQ(R("B1").Value(), c.value) << c.operation << " " << (c.under ? c.under : "(empty)");
        // A formula under the paste is kept and wrapped in parentheses before the operation is
        // appended: (3+2)*2 is 10, where 3+2*2 would be 7. A formula in the source contributes
        // only its value.
        if (c.formula) EXPECT_EQ(R("B1").Formula(), c.formula);
        else EXPECT_FALSE(R("B1").HasFormula()) << c.operation;
    }
    // The result is registered for calculation.
    R("C1").SetValue(1);
    R("D1").SetFormula("=C1");
    R("A1").SetValue(5);
    R("A1").Copy();
    // D1 keeps reading C1 with 5 added, so when C1 becomes 10 it must recalculate to 15.
    R("D1").PasteSpecial(xlPasteAll, xlPasteSpecialOperationAdd);
    R("C1").SetValue(10);
    EXPECT_EQ(R("D1").Value(), runtime::Variant(15.0));
    // The number names no paste operation and is refused.
    EXPECT_EQ(ErrorOf([&] { R("D1").PasteSpecial(xlPasteValues, 6); }), 1004);
}

// Each paste type writes what its name says: the copy A1:C3 (a number, a formula, a formula
// giving "", a logical, an error, a date, a merged row) lands on E1, which has its own number
// format, colour, link, condition and, for formats, values.
TEST_F(HostTest, PasteSpecialWritesWhatItsTypeNames) {
    struct Case {
        int type;
        bool values, formulas, formats;
    } cases[] = {
        {xlPasteAll, true, true, true},
        {xlPasteFormulas, true, true, false},
        {xlPasteValues, true, false, false},
        {xlPasteFormats, false, false, true},
    };
    for (const auto& c : cases) {
        R("A1:Z20").Clear();
        R("A:Z").Clear();
        R("A1").SetValue(2.0);
        R("A1").Font().SetBold(true);
        R("A1:C3").Interior().SetColorIndex(6);
        R("B1").SetFormula("=A1*2");
        R("C1").SetFormula("=\"\"");
        R("A2").SetValue(true);
        R("B2").SetFormula("=1/0");
        R("C2").SetValue(runtime::Date{45000});
        R("A3").SetValue("m");
        R("A3:B3").Merge();
        // A 7 in the destination's cells makes it visible when a type that should leave values
        // alone writes over them, or a blank.
        R("E1:G3").SetValue(7.0);
        R("E1:G3").SetNumberFormat("0.00");
        R("E1:G3").Interior().SetColorIndex(4);
        Sheet().Hyperlinks().Add(R("G3"), "http://example.com");
        R("E1:G2").FormatConditions().Add(xlExpression, 0, "=TRUE");
        // The count is taken before the paste so that the check afterwards shows whether the paste
        // added or dropped a condition.
        const int conditions = R("E1").FormatConditions().Count();

        R("A1:C3").Copy();
        R("E1").PasteSpecial(c.type);

        const std::string what = std::to_string(c.type);
        if (c.values) {
            EXPECT_EQ(R("E1").Value(), runtime::Variant(2.0)) << what;
            EXPECT_EQ(R("F1").Value(), runtime::Variant(4.0)) << what;
            // The formula's result is an empty text, which must arrive as "" and not as an empty
            // cell, even when only values are pasted.
            EXPECT_EQ(R("G1").Value(), runtime::Variant("")) << what;
            EXPECT_EQ(R("E2").Value(), runtime::Variant(true)) << what;
            EXPECT_EQ(R("F2").Value(), runtime::Variant(runtime::ErrorValue::Div0)) << what;
            EXPECT_EQ(R("E3").Value(), runtime::Variant("m")) << what;
        } else {
            for (const char* cell : {"E1", "F1", "G1", "E2", "F2"})
                EXPECT_EQ(R(cell).Value(), runtime::Variant(7.0)) << what << " " << cell;
        }
        EXPECT_EQ(R("F1").HasFormula(), c.formulas) << what;
        EXPECT_EQ(R("G1").HasFormula(), c.formulas) << what;
        if (c.formulas) {
            EXPECT_EQ(R("F1").Formula(), runtime::Variant("=E1*2")) << what;
        }
        // The date: under the destination's own "0.00" its serial; under the copy's format a date.
        if (c.type == xlPasteValues) {
            EXPECT_EQ(R("G2").Value(), runtime::Variant(45000.0)) << what;
            EXPECT_EQ(R("G2").NumberFormat(), "0.00") << what;
        }
        EXPECT_EQ(R("E1").Interior().ColorIndex(), c.formats ? 6 : 4) << what;
        EXPECT_EQ(R("E1").Font().Bold(), c.formats) << what;
        EXPECT_EQ(R("E3").MergeCells(), c.formats) << what;
        // The copy has no links, yet the one on G3 stays, even under xlPasteAll.
        EXPECT_EQ(Sheet().Hyperlinks().Count(), 1) << what;
        EXPECT_EQ(R("E1").FormatConditions().Count(), conditions) << what;
    }

    // An array block pastes its elements as values, or itself with formulas.
    R("A1:Z20").Clear();
    R("A1:B1").SetFormulaArray("={1,2}");
    R("A1:B1").Copy();
    R("A5").PasteSpecial(xlPasteValues);
    // The elements arrive as plain constants, 1 and 2, with no array left around them.
    EXPECT_EQ(R("B5").Value(), runtime::Variant(2.0));
    EXPECT_FALSE(R("A5").HasFormula());
    EXPECT_FALSE(R("A5").HasArray());
    R("A1:B1").Copy();
    // Turned over, the one row of two cells becomes A6:A7, so the second element is in A7.
    R("A6").PasteSpecial(xlPasteValues, xlPasteSpecialOperationNone, false, true);  // turned over
    EXPECT_EQ(R("A7").Value(), runtime::Variant(2.0));
    R("A1:B1").Copy();
    R("A9").PasteSpecial(xlPasteFormulas);
    EXPECT_EQ(R("A9").CurrentArray().Address(), "$A$9:$B$9");

    // Values keep a merged area of the destination that the copy covers whole.
    R("A1:Z20").Clear();
    R("A1").SetValue(1.0);
    R("A2").SetFormula("=A1+1");
    R("D2:E2").Merge();
    R("A1:B2").Copy();
    // The copy covers both D2 and E2, so the merge stays whole. D2 receives the result of A2,
    // which is 2, without the formula.
    R("D1").PasteSpecial(xlPasteValues);
    EXPECT_EQ(R("D2").Value(), runtime::Variant(2.0));
    EXPECT_FALSE(R("D2").HasFormula());
    EXPECT_EQ(R("D2").MergeArea().Address(), "$D$2:$E$2");
}

TEST_F(HostTest, PasteSpecialSkipBlanksAndTranspose) {
    R("A1").SetValue(1);
    R("A3").SetValue(3);
    R("G1:G3").SetValue(9);
    R("A1:A3").Copy();
    // A2 is empty, so G2 keeps its 9 while the cells around it are replaced.
    R("G1").PasteSpecial(xlPasteValues, xlPasteSpecialOperationNone, true);
    EXPECT_EQ(R("G1").Value(), runtime::Variant(1.0));
    EXPECT_EQ(R("G2").Value(), runtime::Variant(9.0));
    EXPECT_EQ(R("G3").Value(), runtime::Variant(3.0));
    // Skipping blanks keeps what is under a blank at every part: its value and its format.
    R("A1").Interior().SetColorIndex(6);
    R("H2").Interior().SetColorIndex(5);
    R("H1:H3").SetValue(9);
    R("A1:A3").Copy();
    R("H1").PasteSpecial(xlPasteAll, xlPasteSpecialOperationNone, true);
    EXPECT_EQ(R("H1").Interior().ColorIndex(), 6);
    EXPECT_EQ(R("H2").Interior().ColorIndex(), 5);
    EXPECT_EQ(R("H2").Value(), runtime::Variant(9.0));
    // The copy is still pending after the first paste and is used again. A2 is blank, so H2 keeps
    // its colour here; the next paste does not skip blanks and resets it to none.
    R("H1").PasteSpecial(xlPasteFormats, xlPasteSpecialOperationNone, true);
    EXPECT_EQ(R("H2").Interior().ColorIndex(), 5);
    R("H1").PasteSpecial(xlPasteFormats);
    EXPECT_EQ(R("H2").Interior().ColorIndex(), xlColorIndexNone);

    R("B1").SetValue(2);
    R("C1").SetFormula("=A5");
    R("A2:B2").Merge();
    R("A2").Interior().SetColorIndex(6);
    R("A1:C2").Copy();
    // The 2 by 3 source becomes 3 by 2 at E1:F3. C1 lands in E3, two columns right and two rows
    // down, so A5 becomes C7; the merge A2:B2 stands upright as F1:F2.
    R("E1").PasteSpecial(xlPasteAll, xlPasteSpecialOperationNone, false, true);
    EXPECT_EQ(R("E1").Value(), runtime::Variant(1.0));
    EXPECT_EQ(R("E2").Value(), runtime::Variant(2.0));
    EXPECT_EQ(R("E3").Formula(), "=C7");  // moved as the cell moved
    EXPECT_EQ(R("F1").MergeArea().Address(), "$F$1:$F$2");
    EXPECT_EQ(R("F1").Interior().ColorIndex(), 6);
    R("A:A").Copy();
    // A whole column turned over would need as many columns as the sheet has rows.
    EXPECT_EQ(ErrorOf([&] { R("E1").PasteSpecial(xlPasteAll, xlPasteSpecialOperationNone, false, true); }), 1004);
}

}  // namespace
}  // namespace host::testing

namespace host::testing {
namespace {

class PasteFormatsTest : public HostTest {};

// A paste has to write the default format of a source cell that holds nothing; passing over it
// would leave D1 red and bold next to the pasted value.
TEST_F(PasteFormatsTest, AnEmptySourceCellClearsTheDestinationsFormat) {
    R("A1").SetValue(1);  // B1 stays empty and unformatted
    R("D1").Interior().SetColorIndex(3);
    R("D1").Font().SetBold(true);
    R("A1:B1").Copy();
    R("C1").Select();
    Sheet().Paste();
    EXPECT_EQ(R("C1").Value(), runtime::Variant(1.0));
    EXPECT_EQ(R("D1").Interior().ColorIndex(), xlColorIndexNone);
    EXPECT_FALSE(R("D1").Font().Bold());
    // Over a coloured row the pasted cells still show the default they were copied with.
    R("5:5").Interior().SetColorIndex(6);
    R("A1:B1").Copy();
    R("B5").Select();
    Sheet().Paste();
    // B1 lands in C5, which must hold the default format explicitly, or the colour of row 5 would
    // show through. D5 lies outside the paste and keeps the row's colour.
    EXPECT_EQ(R("C5").Interior().ColorIndex(), xlColorIndexNone);
    EXPECT_EQ(R("D5").Interior().ColorIndex(), 6);
}

}  // namespace
}  // namespace host::testing
