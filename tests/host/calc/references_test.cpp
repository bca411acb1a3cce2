// Reference operators (":" between references, " " intersection, "," union inside
// parentheses), implicit intersection in ordinary formulas, formulas of blocks and the
// FormulaArray length limit.

#include <gtest/gtest.h>

#include "../fixture.h"
#include "runtime/error.h"

namespace host::testing {
namespace {

using runtime::Array;
using runtime::ErrorValue;
using runtime::Variant;

class CalcReferences : public HostTest {
protected:
    CalcReferences() {
        // A1:C10 hold row*10+column: A1 11, B2 22, C3 33, A5 51 ...
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 3; ++c) Sheet().Cells(r, c).SetValue(double(r * 10 + c));
    }
    Variant At(std::string_view cell, const std::string& formula) {
        R(cell).SetFormula(formula);
        return R(cell).Value();
    }
};

TEST_F(CalcReferences, OperatorsBetweenReferences) {
    struct Case {
        const char* formula;
        Variant result;
    } cases[] = {
        {"=SUM((A1,B2))", 33.0},                  // union of two cells, one argument
        {"=SUM((A1:A2,C1),B1)", 11.0 + 21 + 13 + 12},
        {"=COUNTA((A1:A3,B1:B3,C1))", 7.0},
        {"=SUM(A1:A5 A5:C5)", 51.0},              // the cell both share
        {"=SUM(A1:C2 B1:B10)", 12.0 + 22},
        {"=A1:A5 A5:A10", 51.0},
        {"=SUM(A1:A3 C1:C3)", ErrorValue::Null},  // nothing in common
        {"=SUM(A1:B2:C3)", 11.0 + 12 + 13 + 21 + 22 + 23 + 31 + 32 + 33},  // the block between the ends
        {"=SUM(C3:A1:A2)", 11.0 + 12 + 13 + 21 + 22 + 23 + 31 + 32 + 33},
        {"=SUM((A1:B2:C3) B3:C3)", 32.0 + 33},
        {"=SUM(A1:A2 , B1)", 11.0 + 21 + 12},     // blanks around a comma are no operator
        {"=COUNTIF((A1,B1),11)", ErrorValue::Value},
        {"=(A1,B1)+1", ErrorValue::Value},        // a union read as a value
        {"=SUM((A1,1))", ErrorValue::Value},      // a union of a non-reference
    };
    for (const auto& c : cases) EXPECT_EQ(At("F20", c.formula), c.result) << c.formula;
}

TEST_F(CalcReferences, AnUnionOrIntersectionTracksItsCells) {
    R("F1").SetFormula("=SUM((A1,C3))");
    R("F2").SetFormula("=SUM(A1:C3 B1:B10)");
    R("F3").SetFormula("=SUM(A1:A2:C3)");
    R("C3").SetValue(100.0);
    R("B2").SetValue(0.0);
    EXPECT_EQ(R("F1").Value(), Variant(111.0));
    EXPECT_EQ(R("F2").Value(), Variant(12.0 + 32));
    EXPECT_EQ(R("F3").Value(), Variant(11.0 + 12 + 13 + 21 + 23 + 31 + 32 + 100));
}

TEST_F(CalcReferences, ImplicitIntersectionInOrdinaryFormulas) {
    struct Case {
        const char* cell;
        const char* formula;
        Variant result;
    } cases[] = {
        {"E5", "=A1:A10", 51.0},                // the cell of the formula's row
        {"E5", "=A1:A10*2", 102.0},
        {"E12", "=A1:A10", ErrorValue::Value},  // outside the rows
        {"E12", "=A1:A10+1", ErrorValue::Value},
        {"B14", "=A1:C1", 12.0},                // a row of cells: the formula's column
        {"E14", "=A1:C1", ErrorValue::Value},
        {"E3", "=A:A", 31.0},                   // whole columns too
        {"E4", "=LEN(A1:A10)", 2.0},
        {"E5", "=IF(A1:A10>60,\"big\",\"small\")", "small"},
        {"E6", "=IF(A1:A10>60,\"big\",\"small\")", "big"},
        {"E7", "=SUM(A1:A10)", 11.0 + 21 + 31 + 41 + 51 + 61 + 71 + 81 + 91 + 101},  // functions of blocks read blocks
        {"E8", "=SUM({1,2,3}*2)", 12.0},        // array constants stay arrays
        {"E9", "=A1:C10", ErrorValue::Value},   // a block around other cells: both row and column must match
        {"B20", "=A1:C10", ErrorValue::Value},
        {"E10", "=Sheet1!A1:A10", 101.0},
    };
    for (const auto& c : cases) EXPECT_EQ(At(c.cell, c.formula), c.result) << c.cell << " " << c.formula;
}

TEST_F(CalcReferences, ArrayFormulasAndEvaluateStillReadBlocks) {
    R("E1:E3").SetFormulaArray("=A1:A3*2");
    EXPECT_EQ(R("E2").Value(), Variant(42.0));
    EXPECT_EQ(R("E3").Value(), Variant(62.0));
    R("F9").SetFormulaArray("=SUM(A1:A3*B1:B3)");
    EXPECT_EQ(R("F9").Value(), Variant(11.0 * 12 + 21 * 22 + 31 * 32));
    EXPECT_EQ(app.Evaluate("SUM(A1:A3*2)").value, Variant(2.0 * (11 + 21 + 31)));
    auto u = app.Evaluate("(A1,B2:B3)");
    ASSERT_TRUE(u.range);
    EXPECT_EQ(u.range->Address(), "$A$1,$B$2:$B$3");
    auto i = app.Evaluate("A1:A5 A5:C5");
    ASSERT_TRUE(i.range);
    EXPECT_EQ(i.range->Address(), "$A$5");
}

TEST_F(CalcReferences, FormulaOfABlockIsAnArray) {
    R("E1").SetFormula("=A1*2");
    R("F1").SetValue(5.0);
    Variant f = R("E1:F2").Formula();
    ASSERT_TRUE(f.IsArray());
    const Array& a = f.AsArray();
    ASSERT_EQ(a.Rows(), 2);
    ASSERT_EQ(a.Columns(), 2);
    EXPECT_EQ(a(1, 1), Variant("=A1*2"));
    EXPECT_EQ(a(1, 2), Variant("5"));
    EXPECT_EQ(a(2, 1), Variant(""));
    EXPECT_EQ(R("E1").Formula(), Variant("=A1*2"));  // one cell: its text

    // An array of formulas gives each cell its own, kept as written (no relative move).
    Array in(2, 2);
    in(1, 1) = "=A1+1";
    in(1, 2) = "=A1+2";
    in(2, 1) = "7";
    in(2, 2) = "text";
    R("H1:H2").Resize(2, 2).SetFormula(Variant(in));
    EXPECT_EQ(R("H1").Value(), Variant(12.0));
    EXPECT_EQ(R("I1").Value(), Variant(13.0));
    EXPECT_EQ(R("H2").Value(), Variant(7.0));
    EXPECT_EQ(R("I2").Value(), Variant("text"));
    EXPECT_EQ(R("H1:I2").Formula(), Variant(in));
    // A single row repeats down; beyond the array's rows is #N/A.
    Array column(1, 2);
    column(1, 1) = "=B1";
    column(1, 2) = "=C1";
    R("K1:L2").SetFormula(Variant(column));
    EXPECT_EQ(R("K2").Formula(), Variant("=B1"));
    EXPECT_EQ(R("L2").Value(), Variant(13.0));
    Array tall(2, 1);
    tall(1, 1) = "1";
    tall(2, 1) = "2";
    R("M1:M3").SetFormula(Variant(tall));
    EXPECT_EQ(R("M3").Value(), Variant(ErrorValue::NA));
}

TEST_F(CalcReferences, FormulaArrayTakesAtMost255CharactersAndReplaceMayGrowIt) {
    // "=" and 254 characters is the longest FormulaArray takes.
    std::string longest = "=A1" + std::string(250, ' ') + "+1";
    longest.resize(255, ' ');
    EXPECT_EQ(ErrorOf([&] { R("E1:E2").SetFormulaArray(longest); }), 0);
    EXPECT_EQ(R("E2").Value(), Variant(12.0));
    EXPECT_EQ(ErrorOf([&] { R("F1:F2").SetFormulaArray(longest + " "); }), 1004);
    EXPECT_FALSE(R("F1").HasFormula());
    // Characters, not bytes: 100 Chinese characters in a text are 300 bytes.
    std::string chinese = "=LEN(\"";
    for (int i = 0; i < 100; ++i) chinese += "壹";
    chinese += "\")";
    EXPECT_EQ(ErrorOf([&] { R("G1").SetFormulaArray(chinese); }), 0);
    EXPECT_EQ(R("G1").Value(), Variant(100.0));

    // Replace on an existing array formula is not limited: a short formula grown past 255.
    R("H1:H3").SetFormulaArray("=A1:A3+X_X");
    std::string tail = "0";
    for (int i = 0; i < 150; ++i) tail += "+0";
    EXPECT_TRUE(R("H1:H3").Replace("X_X", tail));
    EXPECT_GT(R("H1").FormulaArray()->size(), 255u);
    EXPECT_EQ(R("H3").Value(), Variant(31.0));
}

}  // namespace
}  // namespace host::testing