#include "runtime/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "error_of.h"

namespace runtime {
namespace {

// One row per rule of the numeric test on texts.
struct TextRow {
    const char* text;
    bool numeric;
    double value;  // what CDbl gives when numeric
};

const TextRow kTextRows[] = {
    {"53", true, 53},
    {"459.95", true, 459.95},
    {"45 Help", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {" 12 ", true, 12},               // surrounding blanks
    {"\t12\n", true, 12},
    {"-5", true, -5},                 // leading sign
    {"+5", true, 5},
    {"5-", true, -5},                 // trailing sign
    {"5 +", true, 5},
    {"-5-", false, 0},                // two signs
    {"(5)", true, -5},                // parentheses for a negative
    {"( 5.5 )", true, -5.5},
    {"(-5)", false, 0},
    {"(5", false, 0},
    {"1,000", true, 1000},            // thousands separators
    {"1,2,3", true, 123},
    {"1,000.5", true, 1000.5},
    {",5", false, 0},
    {"1.5,0", false, 0},              // no separators among the decimals
    {".5", true, 0.5},                // one decimal point
    {"5.", true, 5},
    {".", false, 0},
    {"459..", false, 0},
    {"459.*", false, 0},
    {"1e5", true, 1e5},               // exponent
    {"1.5E-3", true, 1.5e-3},
    {"2d3", true, 2000},              // D exponent
    {"1e", false, 0},
    {"e5", false, 0},
    {"$1,000", true, 1000},           // currency signs
    {"¥12.5", true, 12.5},
    {"-$5", true, -5},
    {"$-5", true, -5},
    {"($5)", true, -5},
    {"5$", false, 0},
    {"￥5", false, 0},                // the full-width sign is not the locale's
    {"&H10", true, 16},               // hex and octal
    {"&hff", true, 255},
    {"&HFFFF", true, -1},
    {"&H8000", true, -32768},
    {"&H10000", true, 65536},
    {"&HFFFFFFFF", true, -1},
    {"&O17", true, 15},
    {"&H", false, 0},
    {"&HG", false, 0},
    {"&H10 ", true, 16},
    {"-&H10", false, 0},
    {"50%", false, 0},
    {"2024/1/1", false, 0},           // dates in text
    {"2024-01-01", false, 0},
    {"12:30", false, 0},
    {"TRUE", false, 0},
    {"1e-400", true, 0},              // below the smallest double reads as 0
    {"１２", false, 0},               // full-width digits are not digits
};

TEST(Numeric, TextRulesOfIsNumericAndCDbl) {
    for (const TextRow& row : kTextRows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(IsNumeric(Variant(row.text)), row.numeric);
        if (row.numeric) {
            EXPECT_DOUBLE_EQ(CDbl(Variant(row.text)), row.value);
        } else {
            EXPECT_EQ(ErrorOf([&] { CDbl(Variant(row.text)); }), err::TypeMismatch);
        }
    }
}

TEST(Numeric, IsNumericOfOtherTypes) {
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_TRUE(IsNumeric(Variant(12.5)));
    EXPECT_TRUE(IsNumeric(Variant(true)));
    EXPECT_TRUE(IsNumeric(Variant(false)));
    EXPECT_FALSE(IsNumeric(Variant(Date{45000})));
    EXPECT_FALSE(IsNumeric(Variant(ErrorValue::NA)));
    EXPECT_FALSE(IsNumeric(Variant(Array(1, 1))));
}

TEST(Numeric, CDblOfOtherTypes) {
    EXPECT_EQ(CDbl(Variant()), 0);
    EXPECT_EQ(CDbl(Variant(true)), -1);
    EXPECT_EQ(CDbl(Variant(false)), 0);
    EXPECT_EQ(CDbl(Variant(-2.5)), -2.5);
    EXPECT_EQ(CDbl(Variant(Date{45000.5})), 45000.5);
    // An error value is no number: tools that subtract from one must fail there.
    EXPECT_EQ(ErrorOf([] { CDbl(Variant(ErrorValue::NA)); }), err::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { CDbl(Variant(Array(1, 1))); }), err::TypeMismatch);
}

TEST(Numeric, TooLargeTextsOverflow) {
    for (const char* text : {"1e400", "-1e400", "&H100000000", "1e99999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IsNumeric(Variant(text)));
        EXPECT_EQ(ErrorOf([&] { CDbl(Variant(text)); }), err::Overflow);
    }
}

// One row per rule of Val.
struct ValRow {
    const char* text;
    double value;
};

const ValRow kValRows[] = {
    {"    1615 198th Street N.E.", 1615198},  // blanks go first, then reading stops
    {" 2 45 7", 2457},
    {"24 and 57", 24},
    {"2\t4\n5", 245},                          // tabs and line feeds go too
    {"abc", 0},
    {"", 0},
    {"-12.5x", -12.5},
    {"+3", 3},
    {"- 3", -3},
    {"--3", 0},
    {".5", 0.5},
    {"1.2.3", 1.2},
    {"$5", 0},                                 // "$" not recognised
    {"1,000", 1},                              // "," ends the number
    {"12,5", 12},
    {"1e3", 1000},                             // exponent
    {"1.5E+2kg", 150},
    {"2D2", 200},
    {"1e", 1},
    {"1e+", 1},
    {"&HFFFF", -1},                            // 16-bit for up to four hex digits
    {"&H7FFF", 32767},
    {"&H10000", 65536},
    {"&HFFFFFFFF", -1},
    {"&HFFFF&", 65535},                        // the Long suffix keeps 32 bits
    {"&O777", 511},
    {"&H1Fzz", 31},
    {"&H", 0},
    {"&X1", 0},
    {"50%", 50},                               // type suffixes
    {"50&", 50},
    {"50.5!", 50.5},
    {"50.5#", 50.5},
    {"-0", 0},
    {"１２", 0},
};

TEST(Numeric, ValRules) {
    for (const ValRow& row : kValRows) {
        SCOPED_TRACE(row.text);
        EXPECT_DOUBLE_EQ(Val(row.text), row.value);
    }
    EXPECT_FALSE(std::signbit(Val("-0")));
}

TEST(Numeric, ValRaisesForBadSuffixesAndOverflow) {
    EXPECT_EQ(ErrorOf([] { Val("50.5%"); }), err::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { Val("1.5&"); }), err::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { Val("40000%"); }), err::Overflow);
    EXPECT_EQ(ErrorOf([] { Val("1e400"); }), err::Overflow);
    EXPECT_EQ(ErrorOf([] { Val("&H100000000"); }), err::Overflow);
    EXPECT_EQ(Val("1e-400"), 0);
    // Exponents at the edge of what a whole number holds.
    EXPECT_EQ(ErrorOf([] { Val("2e9223372036854775807"); }), err::Overflow);
    EXPECT_EQ(ErrorOf([] { Val("2e99999999999999999999"); }), err::Overflow);
    EXPECT_EQ(Val("0.0000001e-9223372036854775807"), 0);
    EXPECT_EQ(Val("2e-99999999999999999999"), 0);
}

// One row per rule of CStr.
struct CStrRow {
    Variant value;
    const char* text;
};

TEST(Numeric, CStrRules) {
    const CStrRow rows[] = {
        {Variant(), ""},
        {Variant(12.0), "12"},
        {Variant(-12.5), "-12.5"},
        {Variant(0.1 + 0.2), "0.3"},                        // 15 significant digits
        {Variant(1.0 / 3), "0.333333333333333"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(1e15), "1E+15"},                           // E notation beyond
        {Variant(1234567890123456789.0), "1.23456789012346E+18"},
        {Variant(0.0001), "0.0001"},
        {Variant(0.00001), "1E-05"},
        {Variant(-0.0), "0"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant("工作表"), "工作表"},
        {Variant(Date{46378}), "2026/12/22"},               // zh-CN short date
        {Variant(Date{46378.5}), "2026/12/22 12:00:00"},
        {Variant(Date{61}), "1900/3/1"},
        {Variant(Date{0.75}), "18:00:00"},                  // a bare time
        {Variant(ErrorValue::NA), "Error 2042"},
        {Variant(ErrorValue::Div0), "Error 2007"},
    };
    for (const CStrRow& row : rows) {
        SCOPED_TRACE(row.value.Debug());
        EXPECT_EQ(CStr(row.value), row.text);
    }
    EXPECT_EQ(ErrorOf([] { CStr(Variant(Array(1, 1))); }), err::TypeMismatch);
}

}  // namespace
}  // namespace runtime
