// Number formats beyond the plain codes: conditions, colours, fractions, elapsed time, the
// Chinese AM/PM marks, text sections, blanks and fills — each case the real host's text.

#include <gtest/gtest.h>

#include "host/format/number_format.h"

namespace host::format {
namespace {

struct Case {
    double value;
    const char* code;
    const char* text;
};

void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(FormatValue(c.value, c.code), c.text) << c.code << " " << c.value;
}

TEST(NumberFormatSections, Conditions) {
    Check({
        {150, "[>100]\"big\";\"small\"", "big"},
        {50, "[>100]\"big\";\"small\"", "small"},
        {150, "[>100]0.0;0", "150.0"},
        {-5, "[>100]0.0;0", "-5"},  // the section after the conditions writes the sign
        {0, "[<=0]\"none\";0", "none"},
        {-3, "[<=0]\"none\";0", "none"},
        {8675309, "[<=9999999]###-####;(###) ###-####", "867-5309"},
        {2813308004, "[<=9999999]###-####;(###) ###-####", "(281) 330-8004"},
        // Two conditions, then the rest; a section chosen by its condition writes the magnitude.
        {50, "[Red][<-25]General;[Blue][>25]General;[Green]General", "50"},
        {26, "[Red][<-25]General;[Blue][>25]General;[Green]General", "26"},
        {25, "[Red][<-25]General;[Blue][>25]General;[Green]General", "25"},
        {0, "[Red][<-25]General;[Blue][>25]General;[Green]General", "0"},
        {-1, "[Red][<-25]General;[Blue][>25]General;[Green]General", "-1"},
        {-26, "[Red][<-25]General;[Blue][>25]General;[Green]General", "26"},
        {1, "[=1]\"one\";[=2]\"two\";0", "one"},
        {2, "[=1]\"one\";[=2]\"two\";0", "two"},
        {3, "[=1]\"one\";[=2]\"two\";0", "3"},
        {5, "[<>5]0;\"five\"", "five"},
        {1500, "[>=1000]#,##0,\"K\";0", "2K"},
        {999, "[>=1000]#,##0,\"K\";0", "999"},
    });
}

TEST(NumberFormatSections, ColoursAreParsedAndLeaveTheTextAlone) {
    Check({
        {7, "[Red]0.0", "7.0"},
        {-7, "0;[Red]-0", "-7"},
        {3, "[Color10]0", "3"},
        {3, "[Blue][>2]0;[Color46]0", "3"},
    });
    EXPECT_EQ(FormatColor(-7.0, "0;[Red]-0"), 3);
    EXPECT_EQ(FormatColor(7.0, "0;[Red]-0"), 0);
    EXPECT_EQ(FormatColor(3.0, "[Blue][>2]0;[Color46]0"), 5);
    EXPECT_EQ(FormatColor(1.0, "[Blue][>2]0;[Color46]0"), 46);
    EXPECT_EQ(FormatColor(1.0, "[Color10]0"), 10);
    EXPECT_EQ(FormatColor(1.0, "[Color57]0"), 0);  // beyond the palette: no colour
    EXPECT_EQ(FormatColor("x", "0;0;0;[Magenta]@"), 7);
    EXPECT_EQ(FormatValue("x", "0;0;0;[Magenta]@"), "x");
}

TEST(NumberFormatSections, Fractions) {
    Check({
        {1.5, "# ?/?", "1 1/2"},
        {0.5, "# ?/?", " 1/2"},
        {2, "# ?/?", "2    "},  // a whole number blanks the fraction
        {0, "# ?/?", "0    "},
        {-1.25, "# ?/?", "-1 1/4"},
        {1.99, "# ?/?", "2    "},  // rounds up to the next whole number
        {0.3, "# ?/?", " 2/7"},
        {3.14159265358979, "# ?\?/??", "3 14/99"},
        {1.0 / 3, "# ?\?/??", "  1/3 "},
        {0.75, "?/?", "3/4"},
        {1.5, "?/?", "3/2"},  // no whole part: an improper fraction
        {0.3, "# ?/8", " 2/8"},
        {5.5, "# ?\?/16", "5  8/16"},
        {2.5, "0 ?/?", "2 1/2"},
        {0.5, "0 ?/?", "0 1/2"},
    });
}

TEST(NumberFormatSections, ElapsedTimeAndAmPm) {
    Check({
        {1.5, "[h]:mm:ss", "36:00:00"},
        {0.5 / 24, "[h]:mm", "0:30"},
        {2 + 3.0 / 24 + 4.0 / 1440, "[h]:mm", "51:04"},
        {0.25, "[mm]:ss", "360:00"},
        {1.0 / 1440, "[ss]", "60"},
        {1.5, "h:mm:ss", "12:00:00"},  // without brackets: the time of day
        {0.75, "h:mm AM/PM", "6:00 PM"},
        {0.25, "h:mm AM/PM", "6:00 AM"},
        {0.75, "上午/下午h\"时\"mm\"分\"", "下午6时00分"},
        {0.375, "上午/下午h:mm", "上午9:00"},
        {0.5, "上午/下午h:mm", "下午12:00"},
        {0, "上午/下午h:mm", "上午12:00"},
        {0.75, "h:mm a/p", "6:00 p"},
        {46000.5, "yyyy/m/d h:mm", "2025/12/9 12:00"},
        // Elapsed counts run past an int.
        {30000, "[s]", "2592000000"},
        {2958465, "[m]", "4260189600"},
        {2958465.99999, "[h]:mm:ss", "71003183:59:59"},
        {30000, "[DBnum1][s]", "二十五亿九千二百万"},
        // The last second of 9999-12-31 rounds to a day without a date: a row of #, never an error.
        {2958465.99999, "yyyy-mm-dd hh:mm:ss", "9999-12-31 23:59:59"},
        {2958465.99999999, "yyyy-mm-dd hh:mm:ss", "########"},
    });
}

TEST(NumberFormatSections, TextSectionsBlanksAndFills) {
    EXPECT_EQ(FormatValue("abc", "\"Total: \"@"), "Total: abc");
    EXPECT_EQ(FormatValue(5.0, "\"Total: \"@"), "5");          // a number under a text-only code: General
    EXPECT_EQ(FormatValue("abc", "0.00;@\"!\""), "abc!");      // a last section with "@" is for texts
    EXPECT_EQ(FormatValue(-2.0, "0.00;@\"!\""), "-2.00");      // and the first takes every number
    EXPECT_EQ(FormatValue("abc", "0;-0;0;\"[\"@\"]\""), "[abc]");
    EXPECT_EQ(FormatValue("abc", "0;-0"), "abc");               // no text section: the text itself
    Check({
        {1198.3, "$#,##0_);($#,##0)", "$1,198 "},  // "_)" keeps the width of ")"
        {-1198.3, "$#,##0_);($#,##0)", "($1,198)"},
        {5, "0_-", "5 "},
        {5, "0*-", "5"},        // fills have no width in a text
        {5, "**0.0", "5.0"},
        {5, "0* \"kg\"", "5kg"},
    });
}

}  // namespace
}  // namespace host::format