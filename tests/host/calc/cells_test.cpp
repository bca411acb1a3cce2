// Cells with formulas: entry, array blocks, Replace, recalculation, moved references and the
// calendar's grid formula.

#include <gtest/gtest.h>

#include "runtime/text.h"
#include "../fixture.h"
#include "host/calc/engine.h"
#include "host/model.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace host::testing {
namespace {

using runtime::ErrorValue;
using runtime::Variant;

using CalcCells = HostTest;

TEST_F(CalcCells, TypedEntries) {
    struct Case {
        const char* typed;
        Variant value;
        const char* text;
    } cases[] = {
        {"12", 12.0, "12"},
        {"-1,234.5", -1234.5, "-1,234.50"},
        {"1e3", 1000.0, "1.00E+03"},
        {"50%", 0.5, "50%"},
        {"true", true, "TRUE"},
        {"#N/A", ErrorValue::NA, "#N/A"},
        {"'0012", "0012", "0012"},
        {"2026-12-22", runtime::Date{runtime::DateSerial(2026, 12, 22)}, "2026/12/22"},
        {"2026年5月3日", runtime::Date{runtime::DateSerial(2026, 5, 3)}, "2026年5月3日"},
        {"2026-02-30", "2026-02-30", "2026-02-30"},
        {"abc", "abc", "abc"},
        {"=0", 0.0, "0"},
    };
    int row = 1;
    for (const auto& c : cases) {
        Range cell = R("A" + std::to_string(row++));
        cell.SetValue(c.typed);
        EXPECT_EQ(cell.Value(), c.value) << c.typed;
        EXPECT_EQ(cell.Text(), c.text) << c.typed;
    }
    // Under "@" a typed entry stays a text.
    R("B1").SetNumberFormat("@");
    R("B1").SetValue("2009");
    EXPECT_EQ(R("B1").Value(), Variant("2009"));
    // A number under a date format reads back as a Date, under others as a Number.
    R("C1").SetValue(46000.0);
    R("C1").SetNumberFormat("yyyy-mm-dd");
    EXPECT_TRUE(R("C1").Value().IsDate());
    R("C1").SetNumberFormat("0.00");
    EXPECT_EQ(R("C1").Value(), Variant(46000.0));
    EXPECT_EQ(R("C1").Text(), "46000.00");
}

// Assigning "" is no entry of an empty text: the cell ends up empty, whatever it held and
// whatever its format; only a formula holds the empty text.
TEST_F(CalcCells, WritingTheEmptyTextEmptiesTheCell) {
    R("A1").SetValue(1.0);
    R("A2").SetValue("x");
    R("A3").SetValue("=1+1");
    R("A1:A3").SetValue("");
    R("C9").SetFormula("");
    runtime::Array column(2, 1);
    column(1, 1) = "";
    column(2, 1) = "y";
    R("D1:D2").SetValue(Variant(std::move(column)));
    R("E1").SetFormula("=\"\"");
    for (const char* a : {"A1", "A2", "A3", "C9", "D1"}) {
        EXPECT_TRUE(R(a).Value().IsEmpty()) << a;
        EXPECT_FALSE(R(a).HasFormula()) << a;
    }
    EXPECT_EQ(app.WorksheetFunction().CountA(R("A1:C9")), 0);
    EXPECT_EQ(R("E1").Value(), Variant(""));
    EXPECT_EQ(app.WorksheetFunction().CountA(R("A1:E9")), 2);  // D2 and E1
    EXPECT_EQ(Sheet().UsedRange().Address(), "$D$1:$E$2");
    EXPECT_EQ(R("A1").End(xlDown).Address(), "$A$65536");
    R("B5").SetNumberFormat("@");
    R("B5").SetValue("");
    EXPECT_TRUE(R("B5").Value().IsEmpty());
}

// A cell holds at most 32,767 characters: a longer text is refused with 1004 and no cell of
// the write changes, also when it is one element of a block.
TEST_F(CalcCells, TextsBeyondWhatACellHoldsAreRefused) {
    const std::string fits(32767, 'x');
    std::string wide;
    for (int i = 0; i < 32767; ++i) wide += "汉";
    R("A1").SetValue(fits);
    R("A2").SetValue(wide);
    EXPECT_EQ(R("A1").Value(), Variant(fits));
    EXPECT_EQ(runtime::Len(R("A2").Value().AsText()), 32767);
    R("B1").SetValue("old");
    EXPECT_EQ(ErrorOf([&] { R("B1").SetValue(fits + "x"); }), 1004);
    EXPECT_EQ(ErrorOf([&] { R("B1").SetValue(wide + "汉"); }), 1004);
    runtime::Array block(2, 1);
    block(1, 1) = "new";
    block(2, 1) = fits + "y";
    EXPECT_EQ(ErrorOf([&] { R("B1:B2").SetValue(Variant(std::move(block))); }), 1004);
    EXPECT_EQ(R("B1").Value(), Variant("old"));
    EXPECT_TRUE(R("B2").Value().IsEmpty());
}

// A formula the host cannot read is refused with 1004 and nothing changes; a name or a
// function it does not know is no syntax error and shows #NAME?.
TEST_F(CalcCells, FormulaSyntaxErrorsAreRefusedAtEntry) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // Beyond the host's limits: 64 levels of nesting, 8,192 characters.
    const std::string tooDeep = "=" + repeat("(", 65) + "1" + repeat(")", 65);
    const std::string tooDeepCalls = "=" + repeat("SUM(", 65) + "1" + repeat(")", 65);
    const std::string tooLong = "=1" + repeat("+1", 4096);
    const std::string flat8000 = "=1" + repeat("+1", 7999);
    const std::string minus10000 = "=" + repeat("-", 10000) + "1";
    for (const std::string& bad :
         {std::string("=SUM(A1:A3"), std::string("=1+"), std::string("=(1"), std::string("=1)"),
          std::string("=*2"), std::string("=A1:"), std::string("={1,2"), std::string("=\"abc"),
          std::string("=1 2 +"), std::string("=SUM(1,"), std::string("=IF(1,2))"),
          std::string("={1,2;3}"), tooDeep, tooDeepCalls, tooLong, flat8000, minus10000}) {
        R("A1").SetValue(7.0);
        R("B1:B2").SetFormula("=A1");
        EXPECT_EQ(ErrorOf([&] { R("A1").SetValue(bad); }), 1004) << bad;
        EXPECT_EQ(ErrorOf([&] { R("A1").SetFormula(bad); }), 1004) << bad;
        EXPECT_EQ(ErrorOf([&] { R("B1:B2").SetFormula(bad); }), 1004) << bad;
        runtime::Array block(1, 2);
        block(1, 1) = 1.0;
        block(1, 2) = bad;
        EXPECT_EQ(ErrorOf([&] { R("A1:B1").SetValue(Variant(std::move(block))); }), 1004) << bad;
        EXPECT_EQ(R("A1").Value(), Variant(7.0)) << bad;
        EXPECT_EQ(R("B1").Formula(), Variant("=A1")) << bad;
        EXPECT_EQ(R("B2").Formula(), Variant("=A2")) << bad;
    }
    R("C1:D1").SetFormulaArray("={1,2}");
    EXPECT_EQ(ErrorOf([&] { R("C1:D1").SetValue("=1+"); }), 1004);
    EXPECT_TRUE(R("D1").HasArray());  // the refused write let go of no array block
    const struct {
        const char* formula;
        Variant value;
    } accepted[] = {
        {"=FOO(1)", ErrorValue::Name},
        {"=nosuchname", ErrorValue::Name},
        {"=SUM(A1:A3)", 7.0},
        {"= 1 + 2", 3.0},
        {"=-{1,2}", -1.0},
        {"=IF(A1,,)", 0.0},
        {"=SUM((A1,A2))", 7.0},
        {"=\"a\"\"b\"", "a\"b"},
        {"=A1=7", true},
        {"=1E+3", 1000.0},
        {"=$A$1:A1", 7.0},
        {"=Sheet1!A1", 7.0},
        {"='Sheet1'!A1", 7.0},
        {"=50%", 0.5},
        {"=#N/A", ErrorValue::NA},
        {"=\\", ErrorValue::Name},  // a name may begin with a backslash
        {"=1+\\x", ErrorValue::Name},
    };
    for (const auto& c : accepted) {
        R("E1").SetValue(c.formula);
        EXPECT_EQ(R("E1").Value(), c.value) << c.formula;
        EXPECT_EQ(R("E1").Formula(), Variant(c.formula)) << c.formula;
    }
    // At the limits: read, and a long run of terms or signs is evaluated without recursing
    // once per term.
    const struct {
        std::string formula;
        Variant value;
    } atLimits[] = {
        {"=" + repeat("(", 64) + "1" + repeat(")", 64), 1.0},
        {"=" + repeat("SUM(", 64) + "1" + repeat(")", 64), 1.0},
        {"=1" + repeat("+1", 4095), 4096.0},
        {"=A1" + repeat("-1", 4094), 7.0 - 4094},
        {"=" + repeat("-", 8190) + "1", 1.0},
        {"=" + repeat("-", 8189) + "A1", -7.0},
        {"=" + repeat("-", 8188) + "\"2\"", 2.0},
        {"=1" + repeat("%", 8190), 0.0},
        {"=SUM(A1" + repeat(":A1", 2700) + ")", 7.0},
        {"=SUM((A1" + repeat(",A1", 2700) + "))", 7.0 * 2701},
    };
    for (const auto& c : atLimits) {
        R("E1").SetValue(c.formula);
        EXPECT_EQ(R("E1").Value(), c.value) << c.formula.substr(0, 20);
    }
}

TEST_F(CalcCells, FormulaCellsFollowTheirPrecedents) {
    R("A1").SetValue(2.0);
    R("B1").SetFormula("=A1*10");
    R("C1").SetValue("=B1+1");
    EXPECT_EQ(R("B1").Formula(), "=A1*10");
    EXPECT_TRUE(R("C1").HasFormula());
    EXPECT_EQ(R("C1").Value(), Variant(21.0));
    R("A1").SetValue(3.0);
    EXPECT_EQ(R("C1").Value(), Variant(31.0));
    EXPECT_EQ(R("A1").Formula(), "3");
    // A block takes one formula with relative references per cell.
    R("D1:D3").SetFormula("=A1+$A$1");
    EXPECT_EQ(R("D2").Formula(), "=A2+$A$1");
    R("A2").SetValue(1.0);
    EXPECT_EQ(R("D2").Value(), Variant(4.0));
    // Overwriting a formula leaves a constant.
    R("B1").SetValue(5.0);
    EXPECT_FALSE(R("B1").HasFormula());
    EXPECT_EQ(R("C1").Value(), Variant(6.0));
}

TEST_F(CalcCells, ManualCalculationWaitsForAutomatic) {
    R("A1").SetValue(1.0);
    R("B1").SetFormula("=A1+1");
    app.SetCalculation(xlCalculationManual);
    R("A1").SetValue(10.0);
    EXPECT_EQ(R("B1").Value(), Variant(2.0));
    R("C1").SetFormula("=A1");  // a formula entered is computed at once
    EXPECT_EQ(R("C1").Value(), Variant(10.0));
    app.SetCalculation(xlCalculationAutomatic);
    EXPECT_EQ(R("B1").Value(), Variant(11.0));
}

TEST_F(CalcCells, ArrayFormulaBlocks) {
    R("A1:C2").SetFormulaArray("={1,2,3;4,5,6}*2");
    EXPECT_EQ(R("B2").Value(), Variant(10.0));
    EXPECT_EQ(R("C2").FormulaArray(), std::optional<std::string>("={1,2,3;4,5,6}*2"));
    EXPECT_FALSE(R("D1").FormulaArray().has_value());
    EXPECT_EQ(ErrorOf([&] { R("B2").SetValue(1.0); }), 1004);
    EXPECT_EQ(ErrorOf([&] { R("A1:D1").ClearContents(); }), 1004);
    EXPECT_EQ(ErrorOf([&] { R("B1:D2").SetFormulaArray("=1"); }), 1004);
    EXPECT_EQ(R("B2").Value(), Variant(10.0));
    // A block larger than the result shows #N/A beyond it.
    R("E1:E3").SetFormulaArray("={1;2}");
    EXPECT_EQ(R("E3").Value(), Variant(ErrorValue::NA));
    // The whole block may go.
    R("A1:C2").ClearContents();
    EXPECT_FALSE(R("A1").HasFormula());
    R("B2").SetValue(1.0);
    EXPECT_EQ(R("B2").Value(), Variant(1.0));
}

TEST_F(CalcCells, ReplaceRewritesTextsAndFormulas) {
    R("A1").SetValue("apple pie");
    R("B1").SetFormula("=1+1");
    R("A2:B2").SetFormulaArray("={1,2}+y");
    EXPECT_TRUE(R("A1:B1").Replace("APPLE", "pear"));
    EXPECT_EQ(R("A1").Value(), Variant("pear pie"));
    R("A1:B1").Replace("1+", "5+");
    EXPECT_EQ(R("B1").Value(), Variant(6.0));
    EXPECT_EQ(R("A2").Value(), Variant(ErrorValue::Name));
    R("A2:B2").Replace("y", "10");
    EXPECT_EQ(R("B2").FormulaArray(), std::optional<std::string>("={1,2}+10"));
    EXPECT_EQ(R("B2").Value(), Variant(12.0));
}

TEST_F(CalcCells, ReplaceSearchesWhatTheFormulaBarShowsAndReentersTheResult) {
    struct Case {
        Variant typed;  // entered into A1 as if typed
        const char* what;
        const char* replacement;
        Variant value;      // A1 afterwards
        const char* shows;  // and its text, nullptr when not checked
    } cases[] = {
        {12.0, "2", "3", 13.0, nullptr},
        {1.25, ".25", ".5", 1.5, nullptr},
        {12.0, "9", "3", 12.0, nullptr},  // not found: unchanged
        {"abc", "ABC", "12", 12.0, nullptr},
        {"x7", "x", "", 7.0, nullptr},
        {"ab", "b", "c", "ac", nullptr},
        {"ab", "AB", "", Variant(), nullptr},
        {"'0012", "1", "2", "0022", nullptr},  // a text kept by its apostrophe stays a text
        {true, "TRUE", "FALSE", false, nullptr},
        {true, "ru", "x", "TxE", nullptr},
        {"2026/3/15", "3/15", "4/1", Variant(runtime::Date{46113}), "2026/4/1"},
        {12.0, "12", "x", "x", nullptr},
        {"#N/A", "N/A", "DIV/0!", ErrorValue::Div0, nullptr},
    };
    for (const auto& c : cases) {
        R("A1").Clear();
        R("A1").SetValue(c.typed);
        R("A1").Replace(c.what, c.replacement);
        EXPECT_EQ(R("A1").Value(), c.value) << c.what << " -> " << c.replacement;
        if (c.shows) {
            EXPECT_EQ(R("A1").Text(), c.shows) << c.what;
        }
    }
    // A text cell ("@") keeps the result as a text.
    R("B1").SetNumberFormat("@");
    R("B1").SetValue("a5");
    R("B1").Replace("a", "");
    EXPECT_EQ(R("B1").Value(), Variant("5"));
    // A number the cell shows rounded is still found by its typed form.
    R("C1").SetValue(3.14159);
    R("C1").SetNumberFormat("0.0");
    R("C1").Replace("14159", "5");
    EXPECT_EQ(R("C1").Value(), Variant(3.5));
    // Formulas that depend on a replaced cell see the new value.
    R("D1").SetFormula("=C1*2");
    R("C1").Replace("3.5", "4");
    EXPECT_EQ(R("D1").Value(), Variant(8.0));
}

TEST_F(CalcCells, SheetCopiesKeepTheirOwnFormulas) {
    R("A1").SetValue(1.0);
    R("B1").SetFormula("=A1+1");
    Sheet().Copy(std::nullopt, Sheet());
    Worksheet copy = app.ActiveSheet();
    copy.Range("A1").SetValue(5.0);
    EXPECT_EQ(copy.Range("B1").Value(), Variant(6.0));
    EXPECT_EQ(app.Worksheets().Item(1).Range("B1").Value(), Variant(2.0));
    copy.Range("B1").Replace("+1", "+2");
    EXPECT_EQ(app.Worksheets().Item(1).Range("B1").Formula(), "=A1+1");
}

TEST_F(CalcCells, ReferencesFollowShiftedCells) {
    struct Case {
        const char* before;
        CellShift shift;
        const char* after;
    } cases[] = {
        // Two rows inserted at row 3.
        {"=A1+A5+$B$7", {std::nullopt, {3, 1, kMaxRows - 2, kMaxColumns}, 2, 0}, "=A1+A7+$B$9"},
        {"=SUM(A1:A10)", {std::nullopt, {3, 1, kMaxRows - 2, kMaxColumns}, 2, 0}, "=SUM(A1:A12)"},
        {"=SUM(A:A)", {std::nullopt, {3, 1, kMaxRows - 2, kMaxColumns}, 2, 0}, "=SUM(A:A)"},
        // Rows 3 and 4 deleted.
        {"=A3+A5", {Rect{3, 1, 4, kMaxColumns}, {5, 1, kMaxRows, kMaxColumns}, -2, 0}, "=#REF!+A3"},
        {"=SUM(A1:A10)",
         {Rect{3, 1, 4, kMaxColumns}, {5, 1, kMaxRows, kMaxColumns}, -2, 0},
         "=SUM(A1:A8)"},
        {"=SUM(A3:A6)",
         {Rect{3, 1, 4, kMaxColumns}, {5, 1, kMaxRows, kMaxColumns}, -2, 0},
         "=SUM(A3:A4)"},
        // Column B deleted.
        {"=C1&Sheet1!B1",
         {Rect{1, 2, kMaxRows, 2}, {1, 3, kMaxRows, kMaxColumns}, 0, -1},
         "=B1&Sheet1!#REF!"},
        // Another sheet's references stay.
        {"=Other!A5", {std::nullopt, {3, 1, kMaxRows - 2, kMaxColumns}, 2, 0}, "=Other!A5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc::ShiftFormulaText(c.before, "Sheet1", "Sheet1", c.shift), c.after)
            << c.before;

    // Raised on a sheet: the formula cell and its references move, the result follows.
    R("A5").SetValue(7.0);
    R("C5").SetFormula("=A5*2");
    SheetData& sheet = *Sheet().Data();
    CellShift down{std::nullopt, {3, 1, kMaxRows - 2, kMaxColumns}, 2, 0};
    sheet.cells.InsertRows(3, 2);
    app.CellsShifted.Raise(sheet, down);
    EXPECT_EQ(R("C7").Formula(), "=A7*2");
    R("A7").SetValue(8.0);
    EXPECT_EQ(R("C7").Value(), Variant(16.0));
}

// The calendar's grid: one array formula over 6 x 7 cells that reads year and month from
// its title cell.
class Calendar : public HostTest {
  protected:
    static constexpr const char* kTemplate =
        "=IF(MONTH(DATE(y,m,1))<>MONTH(DATE(y,m,1)-(WEEKDAY(DATE(y,m,1))-1)+{0;1;2;3;4;5}*7+{1,2,3,"
        "4,5,6,7}-1),"
        "\"\",DATE(y,m,1)-(WEEKDAY(DATE(y,m,1))-1)+{0;1;2;3;4;5}*7+{1,2,3,4,5,6,7}-1)";

    void Build(const char* title) {
        R("B2").SetValue(title);
        Range grid = R("B4:H9");
        grid.SetFormulaArray(kTemplate);
        grid.Replace(",m,", ",MONTH(B2),");
        grid.Replace("y,", "YEAR(B2),");
        grid.SetNumberFormat("d");
    }
    std::string Row(int r) {
        std::string out;
        for (int c = 0; c < 7; ++c) out += (c ? "|" : "") + R("B4").Offset(r, c).Text();
        return out;
    }
};

TEST_F(Calendar, TemplateAndReplacements) {
    EXPECT_EQ(std::string(kTemplate).size(), 176u);
    Build("2026年2月1日");
    const std::string f = *R("D6").FormulaArray();
    EXPECT_EQ(f.find("DATE(YEAR(B2),MONTH(B2),1)"), f.find("DATE("));
    EXPECT_EQ(f.find("y,"), std::string::npos);
}

TEST_F(Calendar, MonthStartingOnSundayWith28Days) {
    Build("2026年2月1日");  // February 2026 starts on a Sunday
    EXPECT_EQ(Row(0), "1|2|3|4|5|6|7");
    EXPECT_EQ(Row(3), "22|23|24|25|26|27|28");
    EXPECT_EQ(Row(4), "||||||");
    EXPECT_EQ(Row(5), "||||||");
    EXPECT_EQ(R("B4").Value(), Variant(runtime::Date{runtime::DateSerial(2026, 2, 1)}));
}

TEST_F(Calendar, MonthStartingOnSaturdayAndANewTitle) {
    Build("2025年11月1日");  // November 2025 starts on a Saturday
    EXPECT_EQ(Row(0), "||||||1");
    EXPECT_EQ(Row(5), "30||||||");
    // Typing another date into the title shows that month.
    R("B2").SetValue("2026年8月15日");  // August 2026: Saturday the 1st, 31 days
    EXPECT_EQ(Row(0), "||||||1");
    EXPECT_EQ(Row(5), "30|31|||||");
    R("B2").SetValue("2026-03-01");
    EXPECT_EQ(Row(0), "1|2|3|4|5|6|7");
    EXPECT_EQ(Row(4), "29|30|31||||");
}

}  // namespace
}  // namespace host::testing
