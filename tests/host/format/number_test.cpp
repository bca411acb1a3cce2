// Number formats and the text they show, as the real host shows them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "../fixture.h"
#include "host/format/number_format.h"
#include "runtime/dates.h"

namespace host::testing {
namespace {

using format::FormatValue;
using runtime::Variant;

struct Case {
    double value;
    const char* code;
    const char* text;
};

TEST(NumberFormat, GeneralKeepsElevenCharacters) {
    const Case cases[] = {
        {0, "General", "0"},
        {1.0 / 3, "General", "0.333333333"},
        {2.0 / 3, "General", "0.666666667"},
        {123456789012, "General", "1.23457E+11"},
        {12345678901, "General", "12345678901"},
        {0.0000001, "General", "1E-07"},
        {0.00001, "General", "1E-05"},
        {0.0001, "General", "0.0001"},
        {0.000123456789, "General", "0.000123457"},
        {-1.5, "General", "-1.5"},
        {10.5, "General", "10.5"},
        {1005.07, "General", "1005.07"},
        {0.1 + 0.2, "General", "0.3"},
        {12345.6789012345, "General", "12345.6789"},
        {99999999999.6, "General", "1E+11"},
        {1e100, "General", "1E+100"},
        {1.23456789e100, "General", "1.2346E+100"},
        {100, "General", "100"},
        // The exponent form rounds the 15-digit value half away from zero, as "0.00000E+00" does.
        {117810500000000, "General", "1.17811E+14"},
        {117810500000000, "0.00000E+00", "1.17811E+14"},
        {4.365475E+80, "General", "4.36548E+80"},
        {4.365475E+80, "0.00000E+00", "4.36548E+80"},
        {-999999500000, "General", "-1E+12"},
        {9.999995e99, "General", "1E+100"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatValue(c.value, c.code), c.text) << c.value;
}

TEST(NumberFormat, NumberCodes) {
    const Case cases[] = {
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {2.675, "0.00", "2.68"},
        {1, "0.00", "1.00"},
        {1234567.891, "#,##0", "1,234,568"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {12, "#,##0", "12"},
        {0, "#,##0", "0"},
        {0.256, "0%", "26%"},
        {0.2567, "0.00%", "25.67%"},
        {12.5, "0.00秒。", "12.50秒。"},
        {3, "0\"元\"", "3元"},
        {5, "000", "005"},
        {1234, "0.00E+00", "1.23E+03"},
        {0.00012, "0.00E+00", "1.20E-04"},
        {-5, "0;(0)", "(5)"},
        {0, "0;-0;\"零\"", "零"},
        {-5, "0;-0;\"零\"", "-5"},
        {7, "[Red]0.0", "7.0"},
        {5, "#.##", "5."},
        {1.5, "#.##", "1.5"},
        {123456789012345, "0", "123456789012345"},
        {1234.5, "[$¥-804]#,##0.00", "¥1,234.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value, c.code), c.text) << c.code << " " << c.value;
}

TEST(NumberFormat, TextSectionAndTextCode) {
    EXPECT_EQ(FormatValue("abc", "@"), "abc");
    EXPECT_EQ(FormatValue("abc", "0.00"), "abc");
    EXPECT_EQ(FormatValue("abc", "0;-0;0;\"<\"@\">\""), "<abc>");
    EXPECT_EQ(FormatValue(12.5, "@"), "12.5");
    EXPECT_EQ(FormatValue(true, "0.00"), "TRUE");
    EXPECT_EQ(FormatValue(runtime::ErrorValue::NA, "0"), "#N/A");
}

TEST(NumberFormat, DateAndTimeCodes) {
    const double d = runtime::DateSerial(2026, 3, 7);  // a Saturday
    const double t = d + (13 * 3600 + 5 * 60 + 9) / 86400.0;
    const Case cases[] = {
        {d, "yyyy-mm-dd", "2026-03-07"},
        {d, "yyyy\"年\"m\"月\"d\"日\"", "2026年3月7日"},
        {d, "yyyy年m月d日", "2026年3月7日"},
        {d, "m/d", "3/7"},
        {d, "d", "7"},
        {d, "yy/mm/dd", "26/03/07"},
        {d, "aaa", "六"},
        {d, "aaaa", "星期六"},
        {d, "ddd dddd", "Sat Saturday"},
        {d, "mmm mmmm", "Mar March"},
        {t, "h:mm:ss", "13:05:09"},
        {t, "hh:mm AM/PM", "01:05 PM"},
        {t, "yyyy/m/d h:mm", "2026/3/7 13:05"},
        {d, "[DBnum1]m月d日", "三月七日"},
        {d, "[DBnum1]yyyy年mm月dd日", "二〇二六年三月七日"},
        {d, "[DBnum2]yy mmm dddd", "贰陆 Mar Saturday"},
        {d, "mmmmm d ddddd", "M 7 Saturday"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatValue(c.value, c.code), c.text) << c.code;
    EXPECT_TRUE(format::IsDateFormat("yyyy-mm-dd"));
    EXPECT_TRUE(format::IsDateFormat("d"));
    EXPECT_TRUE(format::IsDateFormat("h:mm"));
    EXPECT_FALSE(format::IsDateFormat("0.00"));
    EXPECT_FALSE(format::IsDateFormat("General"));
    EXPECT_FALSE(format::IsDateFormat("[DBnum2]0"));
    EXPECT_FALSE(format::IsDateFormat("\"day\"0"));
}

TEST(NumberFormat, DBnum2) {
    const Case cases[] = {
        // The worked examples of the uppercase tool.
        {10.5, "[DBnum2]", "壹拾.伍"},
        {1005.07, "[DBnum2]", "壹仟零伍.零柒"},
        {-3, "[DBnum2]", "-叁"},
        {100, "[DBnum2]", "壹佰"},
        {0.5, "[DBnum2]", "零.伍"},
        {0.05, "[DBnum2]", "零.零伍"},
        {0.12, "[DBnum2]", "零.壹贰"},
        {0, "[DBnum2]", "零"},
        // Zeros and groups.
        {10, "[DBnum2]", "壹拾"},
        {10005, "[DBnum2]", "壹万零伍"},
        {100002000, "[DBnum2]", "壹亿零贰仟"},
        {101000000, "[DBnum2]", "壹亿零壹佰万"},
        {1001000, "[DBnum2]", "壹佰万壹仟"},
        {100000, "[DBnum2]", "壹拾万"},
        {120000000, "[DBnum2]", "壹亿贰仟万"},
        {123, "[DBnum2][$-804]General", "壹佰贰拾叁"},
        {1010, "[DBnum2]General", "壹仟零壹拾"},
        // Whole numbers past the General limit through "0".
        {1e12, "[DBnum2]0", "壹万亿"},
        {1000100000000, "[DBnum2]0", "壹万零壹亿"},
        {100000000005, "[DBnum2]0", "壹仟亿零伍"},
        {123456789012345, "[DBnum2]0", "壹佰贰拾叁万肆仟伍佰陆拾柒亿捌仟玖佰零壹万贰仟叁佰肆拾伍"},
        // Above 10^16 what stands above a 亿 reads as a number of 亿 again.
        {1e16, "[DBnum2]0", "壹亿亿"},
        {2e16, "[DBnum2]0", "贰亿亿"},
        {1e17, "[DBnum2]0", "壹拾亿亿"},
        {1e20, "[DBnum2]0", "壹万亿亿"},
        {1e24, "[DBnum2]0", "壹亿亿亿"},
        {10000000500000000, "[DBnum2]0", "壹亿零伍亿"},
        {10000000050000000, "[DBnum2]0", "壹亿亿伍仟万"},
        {10000100000000000, "[DBnum2]0", "壹亿零壹仟亿"},
        {12.345, "[DBnum2]0.00", "壹拾贰.叁伍"},
        {1005, "[DBnum1]", "一千〇五"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value, c.code), c.text) << c.value << " " << c.code;
}

// No cell holds an infinity or NaN, but TEXT may be handed one, and denormals and numbers
// near the double limit must come out of every code path whole.
TEST(NumberFormat, ExtremeNumbersNeverBreakTheFormatter) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double x : {inf, -inf, nan})
        for (const char* code : {"0", "0.00E+00", "[DBnum2]", "[DBnum2]0", "# ?/?", "?/8", "0%",
                                 "yyyy/m/d", "General", "#,##0.00", "0;-0;\"z\""})
            EXPECT_EQ(FormatValue(x, code), "#NUM!") << x << " " << code;
    EXPECT_EQ(format::FormatColor(nan, "0;[Red]-0"), 0);
    const std::string e300 = "1" + std::string(300, '0');
    const Case cases[] = {
        {5e-324, "0.00E+00", "4.94E-324"},
        {5e-324, "0.00", "0.00"},
        {5e-324, "General", "4.9407E-324"},
        {-5e-324, "0", "-0"},
        {1e-310, "0.0E+0", "1.0E-310"},
        {9.9999e-310, "0.0E+00", "1.0E-309"},  // rounding carries into the exponent
        {1.5e308, "0.00E+00", "1.50E+308"},
        {1e307, "0.0E+00%", "1.0E+309%"},  // scaled past the double range on the digits
        {1e17, "?/??", "100000000000000000/1 "},
        {123456789012.5, "?/?", "246913578025/2"},
        {0.5, "?/1234567891234567891", "617283945617284000/1234567891234567891"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value, c.code), c.text) << c.value << " " << c.code;
    // Integer overflow in the fraction code once gave "0 -9223372036854775808/1".
    EXPECT_EQ(FormatValue(1e300, "?/?"), e300 + "/1");
    EXPECT_EQ(FormatValue(1e300, "# ?/?"), e300 + "    ");
    EXPECT_EQ(FormatValue(-1e300, "# ?/8"), "-" + e300 + "    ");
    EXPECT_EQ(FormatValue(1e307, "0%"), "1" + std::string(309, '0') + "%");
    EXPECT_TRUE(FormatValue(1e300, "[DBnum2]0").starts_with("壹万亿"));
}

}  // namespace
}  // namespace host::testing

namespace host::format {
namespace {

// General's short way (one buffer on the 15 digits, for every number shown without an
// exponent) must agree with the digit-by-digit rounding.
TEST(GeneralShortWay, AgreesWithTheRoundingByDigits) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> exponent(-6, 12);
    const double fixed[] = {0.1,
                            0.2,
                            0.3,
                            1.0 / 3,
                            2.5,
                            1234.5,
                            1e-4,
                            0.0001234,
                            9999999999.,
                            1e10 - 1,
                            123456.789,
                            0.30000000000000004,
                            -7.25,
                            100000,
                            12345678901.,
                            0.5,
                            99.995,
                            1e-5,
                            0.09999999999999,
                            9999999999.96,
                            99999999999.6,
                            0.000099999999996,
                            -0.00012345678949,
                            1.0 / 7,
                            -2e5 / 7,
                            123456789.98765432,
                            0.00015};
    for (double x : fixed) EXPECT_EQ(GeneralNumber(x), detail::GeneralNumberByDigits(x)) << x;
    for (int i = 0; i < 20000; ++i) {
        double x = std::pow(10.0, exponent(rng)) * (rng() % 2 ? 1 : -1);
        if (i % 3 == 0) x = std::round(x * 100) / 100;  // amounts with cents
        if (i % 5 == 0) x /= 7;                         // every digit used
        EXPECT_EQ(GeneralNumber(x), detail::GeneralNumberByDigits(x)) << x;
    }
}

}  // namespace
}  // namespace host::format
