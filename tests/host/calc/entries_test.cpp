// Typed entries read as the host reads what a person types (times, dates of this year,
// currency, grouped digits, fractions, exponents), the format each gives a General cell, and
// the date formats that DATE, TODAY and NOW give the cell of a formula on entry.

#include <gtest/gtest.h>

#include "../fixture.h"
#include "runtime/clock.h"
#include "runtime/dates.h"

namespace host::testing {
namespace {

using runtime::Date;
using runtime::Variant;

// A time of day as the entry reads it: seconds over a day's.
double T(int h, int m, int s = 0) { return (h * 3600.0 + m * 60.0 + s) / 86400.0; }

class CalcEntries : public HostTest {
protected:
    runtime::ScopedFixedClock clock{app.Clock(), runtime::DateSerial(2026, 6, 1) + 0.5};
};

TEST_F(CalcEntries, TypedTextsTakeTheirValueAndFormat) {
    const double mar15 = runtime::DateSerial(2026, 3, 15);
    struct Case {
        const char* typed;
        Variant value;
        const char* format;
        const char* text;
    } cases[] = {
        {"12:30", Date{T(12, 30)}, "h:mm", "12:30"},
        {"12:30:45", Date{T(12, 30, 45)}, "h:mm:ss", "12:30:45"},
        {"9:05", Date{T(9, 5)}, "h:mm", "9:05"},
        {"1:30 PM", Date{T(13, 30)}, "h:mm AM/PM", "1:30 PM"},
        {"12:15 am", Date{T(0, 15)}, "h:mm AM/PM", "12:15 AM"},
        {"11:59:59 pm", Date{T(23, 59, 59)}, "h:mm:ss AM/PM", "11:59:59 PM"},
        {"25:30", Date{T(25, 30)}, "[h]:mm:ss", "25:30:00"},
        {"3/15", Date{mar15}, "m\"月\"d\"日\"", "3月15日"},
        {"3-15", Date{mar15}, "m\"月\"d\"日\"", "3月15日"},
        // What a month-and-day date shows reads back as that date.
        {"3月15日", Date{mar15}, "m\"月\"d\"日\"", "3月15日"},
        {"1月2日", Date{runtime::DateSerial(2026, 1, 2)}, "m\"月\"d\"日\"", "1月2日"},
        {"12月31日", Date{runtime::DateSerial(2026, 12, 31)}, "m\"月\"d\"日\"", "12月31日"},
        // Past 15 significant digits the host keeps zeros, it does not round.
        {"1234567890123456", 1234567890123450.0, "General", "1.23457E+15"},
        {"-98765432109876549", -98765432109876500.0, "General", "-9.87654E+16"},
        {"0.12345678901234567", 0.123456789012345, "General", "0.123456789"},
        {"'1234567890123456", "1234567890123456", "General", "1234567890123456"},
        {"2026/12/22 12:30", Date{runtime::DateSerial(2026, 12, 22) + T(12, 30)}, "yyyy/m/d h:mm",
         "2026/12/22 12:30"},
        {"$1,000.50", 1000.5, "$#,##0.00", "$1,000.50"},
        {"$12", 12.0, "$#,##0", "$12"},
        {"-$5.25", -5.25, "$#,##0.00", "-$5.25"},
        {"¥12", 12.0, "¥#,##0", "¥12"},
        {"¥1234.5", 1234.5, "¥#,##0.00", "¥1,234.50"},
        {"1,234", 1234.0, "#,##0", "1,234"},
        {"1,234,567.891", 1234567.891, "#,##0.00", "1,234,567.89"},
        {"1 1/2", 1.5, "# ?/?", "1 1/2"},
        {"0 3/4", 0.75, "# ?/?", " 3/4"},
        {"-2 12/25", -(2 + 12.0 / 25), "# ?\?/??", "-2 12/25"},
        {"1E3", 1000.0, "0.00E+00", "1.00E+03"},
        {"2.5e-3", 0.0025, "0.00E+00", "2.50E-03"},
        {"50%", 0.5, "0%", "50%"},
        {"12.5%", 0.125, "0.00%", "12.50%"},
        {"1234", 1234.0, "General", "1234"},
        // A number in parentheses is negative; the cell keeps General.
        {"(5)", -5.0, "General", "-5"},
        {"(0)", 0.0, "General", "0"},
        {"(1,234.5)", -1234.5, "#,##0.00", "-1,234.50"},
        {"(5%)", -0.05, "0%", "-5%"},
        // The host's calendar has a 29 February 1900, serial 60.
        {"1900-02-29", Date{60}, "yyyy/m/d", "1900/2/29"},
        {"1900年2月29日", Date{60}, "yyyy\"年\"m\"月\"d\"日\"", "1900年2月29日"},
        {"1900/3/1", Date{61}, "yyyy/m/d", "1900/3/1"},
        // What does not read as one of those stays a text.
        {"(-5)", "(-5)", "General", "(-5)"},
        {"(5", "(5", "General", "(5"},
        {"()", "()", "General", "()"},
        {"1900-02-30", "1900-02-30", "General", "1900-02-30"},
        {"1901-02-29", "1901-02-29", "General", "1901-02-29"},
        {"12:75", "12:75", "General", "12:75"},
        {"13 PM", "13 PM", "General", "13 PM"},
        {"$1,00", "$1,00", "General", "$1,00"},
        {"1,23", "1,23", "General", "1,23"},
        {"2月30日", "2月30日", "General", "2月30日"},
        {"13月1日", "13月1日", "General", "13月1日"},
        {"1月2", "1月2", "General", "1月2"},
    };
    int row = 1;
    for (const auto& c : cases) {
        Range cell = R("A" + std::to_string(row++));
        cell.SetValue(c.typed);
        EXPECT_EQ(cell.Value(), c.value) << c.typed;
        EXPECT_EQ(cell.NumberFormat(), c.format) << c.typed;
        EXPECT_EQ(cell.Text(), c.text) << c.typed;
    }
}

TEST_F(CalcEntries, AFormattedCellKeepsItsFormat) {
    R("A1").SetNumberFormat("0.000");
    R("A1").SetValue("1,234");
    EXPECT_EQ(R("A1").Text(), "1234.000");
    R("A2").SetNumberFormat("@");
    R("A2").SetValue("12:30");
    EXPECT_EQ(R("A2").Value(), Variant("12:30"));
    R("A2").SetValue("1234567890123456");
    EXPECT_EQ(R("A2").Value(), Variant("1234567890123456"));
}

TEST_F(CalcEntries, TypedTextsCountInArithmetic) {
    R("A1").SetValue("'$1,000");
    R("A2").SetValue("'1 1/2");
    R("A3").SetValue("'12:00");
    R("B1").SetFormula("=A1+A2+A3");
    EXPECT_EQ(R("B1").Value(), Variant(1002.0));
    R("A4").SetValue("'(5)");
    R("B2").SetFormula("=A4*2");
    EXPECT_EQ(R("B2").Value(), Variant(-10.0));
}

TEST_F(CalcEntries, DateFormulasGiveTheirCellADateFormat) {
    struct Case {
        const char* formula;
        const char* format;
        const char* text;
    } cases[] = {
        {"=DATE(2026,1,31)", "yyyy/m/d", "2026/1/31"},
        {"=TODAY()", "yyyy/m/d", "2026/6/1"},
        {"=NOW()", "yyyy/m/d h:mm", "2026/6/1 12:00"},
        {"=DATE(2026,1,31)+7", "yyyy/m/d", "2026/2/7"},
        {"=7+TODAY()", "yyyy/m/d", "2026/6/8"},
        {"=Z1+1", "yyyy/m/d", "2026/1/2"},  // Z1 shows a date
        {"=YEAR(TODAY())", "General", "2026"},
        {"=DATE(2026,1,31)-DATE(2026,1,1)", "yyyy/m/d",
         "1900/1/30"},  // the host too keeps the first date format
        {"=1+1", "General", "2"},
    };
    R("Z1").SetValue("2026/1/1");
    int row = 1;
    for (const auto& c : cases) {
        Range cell = R("B" + std::to_string(row++));
        cell.SetFormula(c.formula);
        EXPECT_EQ(cell.NumberFormat(), c.format) << c.formula;
        EXPECT_EQ(cell.Text(), c.text) << c.formula;
    }
    // A cell with a format of its own keeps it.
    R("C1").SetNumberFormat("0.00");
    R("C1").SetFormula("=DATE(2026,1,1)");
    EXPECT_EQ(R("C1").Text(), "46023.00");
    // An array formula of dates as well.
    R("D1:D2").SetFormulaArray("=DATE(2026,{1;2},1)");
    EXPECT_EQ(R("D2").Text(), "2026/2/1");
}

}  // namespace
}  // namespace host::testing