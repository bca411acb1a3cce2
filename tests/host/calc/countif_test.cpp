// COUNTIF's criteria rules, each stated by a table of cells and criteria.

#include <gtest/gtest.h>

#include <string>

#include "../fixture.h"

namespace host::testing {
namespace {

using runtime::ErrorValue;
using runtime::Variant;

class CountIfRules : public HostTest {
protected:
    void SetUp() override {
        // A1:A12, A13:A14 left empty.
        const Variant cells[] = {1.0, "1", "01", "apple", "APPLE", "apples", true, "TRUE", "", ErrorValue::NA,
                                 "a*c", 5.0};
        int row = 1;
        for (const Variant& v : cells) {
            Range cell = R("A" + std::to_string(row++));
            if (v == Variant("")) {
                cell.SetFormula("=\"\"");  // only a formula holds the empty text
                continue;
            }
            cell.SetNumberFormat("@");  // texts stay texts
            cell.SetValue(v);
        }
    }
    double Count(const Variant& criterion) {
        return app.WorksheetFunction().CountIf(R("A1:A14"), criterion);
    }
};

TEST_F(CountIfRules, Table) {
    struct Case {
        Variant criterion;
        double count;
    } cases[] = {
        {1.0, 3},           // 1, "1", "01": numeric texts by value
        {"1", 3},
        {"=1", 3},
        {"<>1", 11},        // everything else, empty cells included; "1" and "01" are 1
        {">1", 1},          // 5
        {">=1", 2},         // 1 and 5: a text never satisfies a numeric inequality
        {"<5", 1},
        {">0", 2},
        {"<=1", 1},
        {"<>5", 13},        // "1" and "01" are not 5, and count
        {"apple", 2},       // letter case ignored
        {"APP*", 3},
        {"app?e", 2},
        {"*s", 1},
        {"a~*c", 1},        // ~ makes * literal
        {"a*c", 1},         // "a*c" itself matches as a pattern
        {"<>apple", 12},
        {"<b", 7},          // texts before "b", digit texts and the empty text among them
        {true, 1},          // a logical cell matches logical criteria only
        {"TRUE", 1},
        {"=TRUE", 1},
        {"", 3},            // empty cells and the empty text
        {"=", 2},           // empty cells only
        {"<>", 12},         // every filled cell, the error and the empty text included
        {"#N/A", 1},
        {ErrorValue::NA, 1},
        {"xyz", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Count(c.criterion), c.count) << c.criterion.Debug();
}

TEST_F(CountIfRules, NumbersDownOneColumnWhateverTheRowsHold) {
    // Rows of one cell and of several, a row without the column, both zeros, a date, a
    // numeric text and a logical value.
    R("C1").SetValue(0.0);
    R("C2").SetValue(-0.0);
    R("C3").SetValue(runtime::Date{45000});
    R("C4:E4").SetValue(45000.0);
    R("C5").SetNumberFormat("@");
    R("C5").SetValue("45000");
    R("D6").SetValue(45000.0);
    R("C7").SetValue(true);
    const struct {
        Variant criterion;
        double count;
    } cases[] = {{0.0, 2},       {-0.0, 2}, {45000.0, 3}, {runtime::Date{45000}, 3},
                 {Variant(), 2}, {1.0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(app.WorksheetFunction().CountIf(R("C1:C8"), c.criterion), c.count)
            << c.criterion.Debug();
}

TEST_F(CountIfRules, WildcardsNeverMatchNumbers) {
    R("B1").SetValue(123.0);
    EXPECT_EQ(app.WorksheetFunction().CountIf(R("B1:B2"), "1*"), 0);
    EXPECT_EQ(app.WorksheetFunction().CountIf(R("B1:B2"), "123"), 1);
}

TEST_F(CountIfRules, SixteenDigitTextsAgreeingInFifteenDigits) {
    R("C1:C2").SetNumberFormat("@");
    R("C1").SetValue("1234567890123456");
    R("C2").SetValue("1234567890123457");
    EXPECT_EQ(app.WorksheetFunction().CountIf(R("C1:C2"), R("C1").Value()), 2);
}

TEST_F(CountIfRules, LongCriterionIsAnError) {
    const std::string longText(256, 'x');
    EXPECT_EQ(ErrorOf([&] { app.WorksheetFunction().CountIf(R("A1:A3"), longText); }), 1004);
    EXPECT_EQ(app.WorksheetFunction().CountIf(R("A1:A3"), std::string(255, 'x')), 0);
    EXPECT_EQ(app.Evaluate("COUNTIF(A1:A3,\"" + longText + "\")").value, Variant(ErrorValue::Value));
}

TEST_F(CountIfRules, CountAAndWholeColumns) {
    EXPECT_EQ(app.WorksheetFunction().CountA(R("A:A")), 12);
    EXPECT_EQ(app.WorksheetFunction().CountIf(R("A:A"), ""), 65536 - 12 + 1);
}

}  // namespace
}  // namespace host::testing
