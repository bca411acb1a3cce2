// Formulas through Evaluate: operators, coercions, error propagation, arrays and each
// worksheet function, with the real host's results.

#include <gtest/gtest.h>

#include "../fixture.h"
#include "runtime/clock.h"
#include "runtime/dates.h"

namespace host::testing {
namespace {

using runtime::ErrorValue;
using runtime::Variant;

// Formulas given to Evaluate carry no leading equals sign, unlike those given to SetFormula and
// SetFormulaArray.
class CalcFunctions : public HostTest {
  protected:
    // Keeps only the value of the result. A test that needs the range a reference gives calls
    // app.Evaluate itself, as EvaluateReferencesAndNames does.
    Variant Eval(const std::string& text) { return app.Evaluate(text).value; }
};

// One row of a table: the formula, which also labels a failure, and the value, logical, text or
// error it must give.
struct Case {
    const char* formula;
    Variant result;
};

TEST_F(CalcFunctions, OperatorsAndCoercions) {
    // The minus sign binds tighter than the power, so -2^2 is (-2)^2 = 4, and 2^3^2 is (2^3)^2 =
    // 64. Arithmetic turns a numeric text into its number, "3"+1 being 4, but a comparison does
    // not: 1<"0" holds because numbers sort before texts, and texts before logicals. A formula
    // that breaks off, like 1+, gives #NAME?.
    const Case cases[] = {
        {"(1*10)*10000*1", 100000.0},
        {"2*3+1", 7.0},
        {"1+2*3^2", 19.0},
        {"-2^2", 4.0},
        {"2^3^2", 64.0},  // left to right
        {"50%", 0.5},
        {"10-2-3", 5.0},
        {"\"3\"+1", 4.0},
        {"\"a\"+1", ErrorValue::Value},
        {"TRUE+1", 2.0},
        {"1/0", ErrorValue::Div0},
        {"#N/A+1", ErrorValue::NA},
        {"1&\"x\"", "1x"},
        {"1/4&\"\"", "0.25"},
        {"TRUE&\"\"", "TRUE"},
        {"\"abc\"=\"ABC\"", true},
        {"\"b\">\"A\"", true},
        {"1<\"0\"", true},  // numbers sort before texts
        {"\"z\"<TRUE", true},
        {"1<>1", false},
        {"3>=3", true},
        {"\"\"=\"\"", true},
        {"1 + 1", 2.0},
        {"((2))", 2.0},
        {"1+", ErrorValue::Name},
        {"NOSUCH(1)", ErrorValue::Name},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), c.result) << c.formula;
}

TEST_F(CalcFunctions, ArraysBroadcastColumnAgainstRow) {
    // The column of six repeats across and the row of seven repeats down, which gives 6 by 7
    // elements counting from 1 to 42. Row 3, column 2 is 2*7+2 = 16.
    Variant v = Eval("{0;1;2;3;4;5}*7+{1,2,3,4,5,6,7}");
    ASSERT_TRUE(v.IsArray());
    const auto& a = v.AsArray();
    ASSERT_EQ(a.Rows(), 6);
    ASSERT_EQ(a.Columns(), 7);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c) EXPECT_EQ(a(r, c), Variant((r - 1) * 7.0 + c));
    // Sides of different lengths: elements beyond the shorter side are #N/A.
    Variant w = Eval("{1,2,3}+{10,20}");
    // The checks that follow read the value as an array, so a result of another kind must end the
    // test here.
    ASSERT_TRUE(w.IsArray());
    EXPECT_EQ(w.AsArray()(1, 2), Variant(22.0));
    EXPECT_EQ(w.AsArray()(1, 3), Variant(ErrorValue::NA));
    EXPECT_EQ(Eval("SUM({1,2;3,4})"), Variant(10.0));
}

// Whole rows and columns read as arrays hold every cell of the grid, most of them empty:
// each result counts those too.
TEST_F(CalcFunctions, WholeLinesAsArrays) {
    // No cell equals 1, 2 and 3 at once, so each product is 0, whatever the sheet holds.
    EXPECT_EQ(Eval("SUM((A:IV=1)*(A:IV=2)*(A:IV=3))"), Variant(0.0));
    // An empty cell equals 0, so the whole grid counts. This needs the sheet still empty and must
    // come before the values set below.
    EXPECT_EQ(Eval("SUM((A:IV=0)*1)"), Variant(65536.0 * 256));
    R("B2").SetValue(1.0);
    R("C5").SetValue(-4.0);
    R("D3").SetValue("x");
    // A stored zero equals 0 just as an empty cell does, so of the four filled cells only B2, C5
    // and D3 drop out of the =0 counts. That is the 3 subtracted in the table.
    R("Z9").SetValue(0.0);
    const Case cases[] = {
        {"SUM((A:IV=0)*1)", 65536.0 * 256 - 3},
        {"SUM((B:D=0)*1)", 65536.0 * 3 - 3},
        {"SUM((A:IV>0)*1)", 2.0},  // "x" sorts after numbers
        {"SUM(IF(A:IV<0,A:IV,0))", -4.0},
        {"SUM(IF(A:IV=\"x\",1,0))", 1.0},
        {"SUM((2:5=1)+(2:5=\"x\"))", 2.0},
        {"COUNTA(IF(A:A=0,1,\"\"))", 65536.0},
        {"SUM((B:B=0)*{1;2;3})", ErrorValue::NA},  // rows past the constant's three
        {"SUM((B:B=1)*B:B+(C:C<0))", 2.0},
        {"AND(A:IV=0)", false},
        {"OR(A:IV=\"x\")", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), c.result) << c.formula;
    // Written out in full where the array leaves the engine.
    Variant column = Eval("B:B*2");
    // Row 2 is B2 doubled, 1*2. The last row shows that an empty cell comes out of the arithmetic
    // as 0, not as empty.
    ASSERT_TRUE(column.IsArray());
    ASSERT_EQ(column.AsArray().Rows(), 65536);
    EXPECT_EQ(column.AsArray()(2, 1), Variant(2.0));
    EXPECT_EQ(column.AsArray()(65536, 1), Variant(0.0));
    // Three cells take the first three rows of a result 65536 rows long. F2 gets 1*3 plus 0, as C2
    // is empty and not below 0.
    R("F1:F3").SetFormulaArray("=B:B*3+(C:C<0)");
    EXPECT_EQ(R("F1").Value(), Variant(0.0));
    EXPECT_EQ(R("F2").Value(), Variant(3.0));
}

TEST_F(CalcFunctions, DateFunctions) {
    const double d = runtime::DateSerial(2026, 2, 1);
    // Years below 1900 are added to 1900, so 108 is 2008. Months and days outside their range
    // carry over: month 14 of 2008 is February 2009, day 35 of January is 4 February, month -6
    // counts back from December as month 0 to June 2007, and day 0 is the last day of the month
    // before.
    const Case cases[] = {
        {"DATE(2008,1,2)", runtime::DateSerial(2008, 1, 2)},
        {"DATE(108,1,2)", runtime::DateSerial(2008, 1, 2)},
        {"DATE(2008,14,2)", runtime::DateSerial(2009, 2, 2)},
        {"DATE(2008,1,35)", runtime::DateSerial(2008, 2, 4)},
        {"DATE(2008,-6,15)", runtime::DateSerial(2007, 6, 15)},
        {"DATE(2026,3,0)", runtime::DateSerial(2026, 2, 28)},
        {"DATE(10000,1,1)", ErrorValue::Num},
        {"YEAR(DATE(2026,12,22))", 2026.0},
        {"MONTH(DATE(2026,12,22))", 12.0},
        {"DAY(DATE(2026,12,22))", 22.0},
        {"YEAR(\"2026-12-22\")", 2026.0},
        {"MONTH(\"2026年5月3日\")", 5.0},
        {"YEAR(\"abc\")", ErrorValue::Value},
        {"YEAR(-1)", ErrorValue::Num},
        {"WEEKDAY(DATE(2026,2,1))", 1.0},  // a Sunday
        {"WEEKDAY(DATE(2026,2,7))", 7.0},
        {"WEEKDAY(DATE(2026,2,1),2)", 7.0},
        {"WEEKDAY(DATE(2026,2,2),2)", 1.0},
        {"WEEKDAY(DATE(2026,2,2),3)", 0.0},
        {"WEEKDAY(DATE(2026,2,2),9)", ErrorValue::Num},
        {"WEEKDAY(DATE(2026,2,2),11.5)", 1.0},
        {"WEEKDAY(DATE(2026,2,2),17.5)", ErrorValue::Num},
        // Far outside the calendar: #NUM!, never an overflowing cast.
        {"DATE(2024,1E+10,1)", ErrorValue::Num},
        {"DATE(2024,1,-1E+10)", ErrorValue::Num},
        {"DATE(2024,-1E+300,1)", ErrorValue::Num},
        {"WEEKDAY(1,1E+10)", ErrorValue::Num},
        {"WEEKDAY(1,-1E+10)", ErrorValue::Num},
        {"DATE(2026,2,1)+6", d + 6},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), c.result) << c.formula;

    // Fixed at 6:00 on 1 February 2026: TODAY drops the quarter day and NOW keeps it. The clock
    // must stay fixed to the end of the test, since the 3/15 typed into A1 below takes its year
    // from it.
    runtime::ScopedFixedClock clock(app.Clock(), d + 0.25);
    EXPECT_EQ(Eval("TODAY()"), Variant(d));
    EXPECT_EQ(Eval("NOW()"), Variant(d + 0.25));
    // Each host reads its own clock: fixing one leaves another, and its typed dates, alone.
    Application other(runtime::Clock::FixedAt(runtime::DateSerial(2030, 1, 1)));
    other.Workbooks().Add();
    EXPECT_EQ(other.Evaluate("TODAY()").value, Variant(runtime::DateSerial(2030, 1, 1)));
    // The same entry without a year goes into both applications, and each completes it from its
    // own clock: 2030 here, 2026 in the other.
    other.Range("A1").SetValue("3/15");
    R("A1").SetValue("3/15");
    EXPECT_EQ(other.Range("A1").Value(), Variant(runtime::Date{runtime::DateSerial(2030, 3, 15)}));
    EXPECT_EQ(R("A1").Value(), Variant(runtime::Date{runtime::DateSerial(2026, 3, 15)}));
}

TEST_F(CalcFunctions, LogicalTextAndCountingFunctions) {
    R("A1").SetValue(1.0);
    R("A2").SetValue("x");
    R("A3").SetValue(true);
    // A4 stays empty between filled cells. LEN(A4) is 0, COUNTA(A1:A5) is 4 rather than 5, and A4
    // evaluated alone gives an empty Variant.
    R("A5").SetValue(4.0);
    R("B1").SetFormula("=\"\"");  // the empty text: writing "" would leave the cell empty
    // The same kind of value counts differently as an argument and in a cell. SUM(1,"2",TRUE)
    // converts each argument to reach 1+2+1 = 4, while SUM(A1:A5) takes only 1 and 4. COUNTIF with
    // ">0" likewise passes over the TRUE in A3, and it needs a range as its first argument, so
    // COUNTIF(1,1) is #VALUE!.
    const Case cases[] = {
        {"IF(1>0,\"yes\",\"no\")", "yes"},
        {"IF(0,\"yes\",\"no\")", "no"},
        {"IF(FALSE,1)", false},
        {"IF(\"x\",1,2)", ErrorValue::Value},
        {"IF(#N/A,1,2)", ErrorValue::NA},
        {"IF(TRUE,1,1/0)", 1.0},  // the branch not taken is not evaluated
        {"AND(TRUE,1)", true},
        {"AND(TRUE,0)", false},
        {"OR(FALSE,0)", false},
        {"OR(A1:A3)", true},
        {"AND(\"x\")", ErrorValue::Value},
        {"AND(A2)", ErrorValue::Value},  // only texts: nothing to decide
        {"NOT(TRUE)", false},
        {"NOT(0)", true},
        {"LEN(\"壹拾.伍\")", 4.0},
        {"LEN(12.5)", 4.0},
        {"LEN(A4)", 0.0},
        {"SUM(A1:A5)", 5.0},  // texts and logicals in references are skipped
        {"SUM(1,\"2\",TRUE)", 4.0},
        {"SUM(1,\"x\")", ErrorValue::Value},
        {"SUM(A:A)", 5.0},
        {"COUNTA(A1:A5)", 4.0},
        {"COUNTA(A1:B5)", 5.0},  // an empty text counts
        {"COUNTA(1,\"\",2)", 3.0},
        {"COUNTIF(A1:A5,\">0\")", 2.0},
        {"COUNTIF(1,1)", ErrorValue::Value},
        {"TEXT(10.5,\"[DBnum2]\")", "壹拾.伍"},
        {"TEXT(\"1005.07\",\"[DBnum2]\")", "壹仟零伍.零柒"},
        {"TEXT(0.256,\"0%\")", "26%"},
        {"TEXT(DATE(2026,5,3),\"yyyy年m月d日\")", "2026年5月3日"},
        {"TEXT(\"abc\",\"0.00\")", "abc"},
        {"A5*2", 8.0},
        {"A4", Variant()},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), c.result) << c.formula;
}

TEST_F(CalcFunctions, EvaluateReferencesAndNames) {
    R("B2").SetValue(3.0);
    auto e = app.Evaluate("B2:C3");
    // The range is read through a pointer on the next line, so a result that is not a reference
    // must stop the test first.
    ASSERT_TRUE(e.IsRange());
    EXPECT_EQ(e.range->Address(), "$B$2:$C$3");
    Sheet().Parent().Names().Add("Rate", "=Sheet1!$B$2");
    // Twice is defined through Rate, so evaluating it follows one name into another: 2*3 = 6.
    Sheet().Parent().Names().Add("Twice", "=2*Rate");
    EXPECT_EQ(app.Evaluate("Rate*10").value, Variant(30.0));
    EXPECT_EQ(app.Evaluate("Twice").value, Variant(6.0));
    EXPECT_EQ(app.Evaluate("Unknown+1").value, Variant(ErrorValue::Name));
    EXPECT_EQ(Sheet().Evaluate("SUM(B2,1)").value, Variant(4.0));
    EXPECT_EQ(app.Evaluate("NoSheet!A1").value, Variant(ErrorValue::Ref));
}

// The host evaluates at most 255 characters (counted as characters, not bytes); the amount
// tool's expressions stay within that.
TEST_F(CalcFunctions, EvaluateTakesAtMost255Characters) {
    // Starting from one character and adding two at a time keeps the length odd, so the loop lands
    // on exactly 255: 128 ones joined by 127 plus signs, with the sum 128.
    std::string sum = "1";
    while (sum.size() < 255) sum += "+1";
    ASSERT_EQ(sum.size(), 255u);
    EXPECT_EQ(app.Evaluate(sum).value, Variant(128.0));
    // The added 0 only turns the last term into 10, still a well-formed sum, so the error can come
    // from nothing but the 256th character. The leading space in the next check counts in the same
    // way.
    EXPECT_EQ(app.Evaluate(sum + "0").value, Variant(ErrorValue::Value));
    EXPECT_EQ(app.Evaluate(" " + sum).value, Variant(ErrorValue::Value));
    // Two quotes around 250 characters make 252, and &"" adds three more. The last character
    // inside the quotes takes three bytes in UTF-8, so a limit counted in bytes would refuse this
    // text.
    const std::string text =
        "\"" + std::string(249, 'x') + "壹\"&\"\"";  // 255 characters, 257 bytes
    EXPECT_EQ(app.Evaluate(text).value, Variant(std::string(249, 'x') + "壹"));
    // The limit holds for a sheet's own Evaluate as well, here with 257 characters.
    EXPECT_EQ(Sheet().Evaluate(sum + "+1").value, Variant(ErrorValue::Value));
}

}  // namespace
}  // namespace host::testing
