// The compiled codes a host keeps: a code looked up again, after others and after the cache
// has started over, shows what it shows compiled afresh.

#include <gtest/gtest.h>

#include <string>

#include "host/format/format_cache.h"
#include "host/format/number_format.h"

namespace host::format {
namespace {

TEST(FormatCache, AnswersAsAFreshCompileAcrossAlternationAndRestarts) {
    const FormatCache codes;
    const char* alternating[] = {"0.00", "[DBnum2]0", "0.00", "yyyy-mm-dd", "[DBnum2]0", "0%"};
    for (int round = 0; round < 2; ++round)
        for (const char* code : alternating)
            EXPECT_EQ(FormatValue(1234.5, code, codes), FormatValue(1234.5, code)) << code;
    // More distinct codes than the cache keeps: it starts over and still answers each one.
    for (int i = 0; i < 5000; ++i) {
        const std::string code = "0\"#" + std::to_string(i) + "\"";
        ASSERT_EQ(FormatValue(7.0, code, codes), "7#" + std::to_string(i));
    }
    EXPECT_EQ(FormatValue(46000.0, "yyyy-mm-dd", codes), "2025-12-09");
    EXPECT_TRUE(IsDateFormat("yyyy-mm-dd", codes));
    EXPECT_EQ(FormatColor(-1.0, "0;[Red]-0", codes), 3);
}

}  // namespace
}  // namespace host::format
