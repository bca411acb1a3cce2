#include "transforms/amount_words.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace transforms {
namespace {

struct HostTextCase {
    const char* hostText;
    const char* written;
};

// The host's [DBnum2] texts of the amounts the tool is known by, and what they become.
TEST(UppercaseFromHostText, RewritesHostTextsIntoAmounts) {
    const HostTextCase cases[] = {
        {"壹拾.伍", "壹拾元伍角"},               // 10.5
        {"壹仟零伍.零柒", "壹仟零伍元柒分"},     // 1005.07
        {"-叁", "负叁元整"},                     // -3
        {"壹佰", "壹佰元整"},                    // 100
        {"零.伍", "伍角"},                       // 0.5
        {"零.零伍", "伍分"},                     // 0.05
        {"壹拾.零伍", "壹拾元伍分"},             // 10.05
        {"-零.伍", "负伍角"},                    // -0.5
        {"零.壹贰", "壹角贰分"},                 // 0.125 rounded to 0.12
        {"零", "零元整"},                        // 0.004 rounded to 0: never the empty text
        {"壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖.壹贰", "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {"壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁",
         "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元整"},
        {"-壹拾万.零壹", "负壹拾万元壹分"},
        {"壹", "壹元整"},  // too short for the decimal rules
        {"-零.零伍", "负伍分"},
    };
    for (const auto& c : cases) EXPECT_EQ(UppercaseFromHostText(c.hostText), c.written) << c.hostText;
}

struct SplitCase {
    double rounded;
    bool negative;
    double yuan;
    int jiao;
    int fen;
};

TEST(SplitAmount, RoundsTheAmountToTheFenAndTakesItApart) {
    const SplitCase cases[] = {
        {0.125, false, 0, 1, 2},  // ties go to the even digit
        {0.375, false, 0, 3, 8},
        {2.675, false, 2, 6, 8},  // stored a little below 2.675, read as typed
        {99.995, false, 100, 0, 0},
        {-0.004, false, 0, 0, 0},  // rounds to zero, which is never negative
        {0.0051, false, 0, 0, 1},
        {1e-300, false, 0, 0, 0},
        {10.5, false, 10, 5, 0},
        {1005.07, false, 1005, 0, 7},
        {-3, true, 3, 0, 0},
        {0.05, false, 0, 0, 5},
        {-0.5, true, 0, 5, 0},
        {123456789.12, false, 123456789, 1, 2},
        {1234567890123.0, false, 1234567890123.0, 0, 0},
        {1234567890123.45, false, 1234567890123.0, 4, 5},  // 15 significant digits
        {123456789012345.0, false, 123456789012345.0, 0, 0},
        {-12345678901234.5, true, 12345678901234.0, 5, 0},
    };
    for (const auto& c : cases) {
        const auto parts = SplitAmount(c.rounded);
        ASSERT_TRUE(parts.has_value()) << c.rounded;
        EXPECT_EQ(parts->negative, c.negative) << c.rounded;
        EXPECT_EQ(parts->yuan, c.yuan) << c.rounded;
        EXPECT_EQ(parts->jiao, c.jiao) << c.rounded;
        EXPECT_EQ(parts->fen, c.fen) << c.rounded;
    }
}

TEST(SplitAmount, RefusesAmountsBeyondFifteenSignificantDigits) {
    for (double rounded : {12345678901234.56, 1234567890123456.0, 1e15, -1e15, 1e300,
                           123456789012345.6, 999999999999999.9, 12345678901234.555})
        EXPECT_FALSE(SplitAmount(rounded).has_value()) << rounded;
}

// The parts read off the shortest decimal text of the amount, digit by digit, as SplitAmount
// reads every amount that is not a whole number of fen.
std::optional<AmountParts> ByShortestText(double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15)) return std::nullopt;
    AmountParts parts;
    if (magnitude < 1e-3) return parts;
    char buffer[64];
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::fixed);
    const std::string_view text(buffer, size_t(done.ptr - buffer));
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    uint64_t cents = 0;
    for (char c : whole) cents = cents * 10 + uint64_t(c - '0');
    const int jiao = decimals.size() > 0 ? decimals[0] - '0' : 0;
    const int fen = decimals.size() > 1 ? decimals[1] - '0' : 0;
    cents = cents * 100 + uint64_t(jiao * 10 + fen);
    if (decimals.size() > 2) {
        const char next = decimals[2];
        const bool beyond = decimals.find_first_not_of('0', 3) != std::string_view::npos;
        if (next > '5' || (next == '5' && (beyond || fen % 2 == 1))) ++cents;
    }
    const uint64_t yuan = cents / 100;
    parts.jiao = int(cents / 10 % 10);
    parts.fen = int(cents % 10);
    int digits = parts.fen != 0 ? 2 : parts.jiao != 0 ? 1 : 0;
    if (yuan != 0) {
        for (uint64_t y = yuan; y != 0; y /= 10) ++digits;
    } else if (parts.fen != 0 && parts.jiao == 0) {
        digits = 1;
    }
    if (digits > 15) return std::nullopt;
    parts.negative = value < 0 && cents != 0;
    parts.yuan = double(yuan);
    return parts;
}

// Amounts that are whole numbers of fen take a short way; every amount must split as its
// shortest text does, those near 10^13 and those a hair off a fen included.
TEST(SplitAmount, SplitsEveryAmountAsItsShortestTextDoes) {
    std::mt19937_64 random(13);
    const auto check = [](double x) {
        const auto got = SplitAmount(x), expected = ByShortestText(x);
        ASSERT_EQ(got.has_value(), expected.has_value()) << x;
        if (!got) return;
        ASSERT_EQ(got->negative, expected->negative) << x;
        ASSERT_EQ(got->yuan, expected->yuan) << x;
        ASSERT_EQ(got->jiao, expected->jiao) << x;
        ASSERT_EQ(got->fen, expected->fen) << x;
    };
    for (int n = 0; n < 300000; ++n) {
        const double scale = std::pow(10.0, double(random() % 16));  // up to 10^15 fen
        const double fen = std::floor(double(random() % 1000000000000000ULL) / 1e15 * scale);
        const double x = fen / 100;
        check(x);
        check(-x);
        check(std::nextafter(x, 0.0));
        check(std::nextafter(x, 1e300));
        check(x + 0.005);
        check(double(random() % 100000000) / 1000);  // three decimals, ties among them
    }
    for (double x : {9999999999999.99, 1e13, 1e13 - 0.01, 9999999999999.995, 0.001, 0.005,
                     0.015, 0.025, 2.675, 1.005, 1e-3 + 1e-19})
        check(x);
}

struct ComposeCase {
    double rounded;
    const char* yuanWords;
    const char* hostText;
};

// Built from the whole yuan's words, the text is the one TEXT(value, "[DBnum2]") gives for
// these amounts, so every known result stays as it was.
TEST(HostAmountText, MatchesTheHostsTextOfSmallAmounts) {
    const ComposeCase cases[] = {
        {10.5, "壹拾", "壹拾.伍"},     {1005.07, "壹仟零伍", "壹仟零伍.零柒"},
        {-3, "叁", "-叁"},             {100, "壹佰", "壹佰"},
        {0.5, "零", "零.伍"},          {0.05, "零", "零.零伍"},
        {10.05, "壹拾", "壹拾.零伍"},  {-0.5, "零", "-零.伍"},
        {0.12, "零", "零.壹贰"},
    };
    for (const auto& c : cases) {
        const auto parts = SplitAmount(c.rounded);
        ASSERT_TRUE(parts.has_value()) << c.rounded;
        EXPECT_EQ(HostAmountText(*parts, c.yuanWords), c.hostText) << c.rounded;
    }
}

}  // namespace
}  // namespace transforms
