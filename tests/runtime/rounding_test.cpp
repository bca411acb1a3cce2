#include "runtime/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "error_of.h"

namespace runtime {
namespace {

TEST(Rounding, HalfEvenOnTheDecimalValueShown) {
    struct Row {
        double x;
        int decimals;
        double result;
    };
    const Row rows[] = {
        {0.125, 2, 0.12},     {0.375, 2, 0.38},     {-0.125, 2, -0.12},
        {2.675, 2, 2.68},     // stored just below 2.675, shown as 2.675
        {2.665, 2, 2.66},     {1.005, 2, 1.0},      {2.225, 2, 2.22},
        {2.5, 0, 2},          {3.5, 0, 4},          {-2.5, 0, -2},    {0.5, 0, 0},
        {0.12345, 4, 0.1234}, {0.12355, 4, 0.1236}, {0.00005, 4, 0},  {0.00006, 4, 0.0001},
        {0.000004, 4, 0},     {9.995, 2, 10},       {99.5, 0, 100},   {0.1251, 2, 0.13},
        {12.3, 2, 12.3},      {1e20, 2, 1e20},      {123456.785, 2, 123456.78},
        {0.1 + 0.2, 15, 0.3}, {1234.5678, 0, 1235},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << " to " << r.decimals);
        EXPECT_EQ(RoundHalfEven(r.x, r.decimals), r.result);
    }
}

TEST(Rounding, EdgeValues) {
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.004, 2)));
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.0, 2)));
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity(), 2),
              std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""), 2)));
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::max(), 0),
              std::numeric_limits<double>::max());
    EXPECT_EQ(RoundHalfEven(5e-324, 2), 0);
    EXPECT_EQ(ErrorOf([] { RoundHalfEven(1.5, -1); }), err::InvalidProcedureCall);
}

TEST(Rounding, FifteenSignificantDigits) {
    const struct {
        double x;
        const char* digits;
        int exponent;
    } cases[] = {
        {0.1 + 0.2, "300000000000000", -1},
        {999999999999999.9, "100000000000000", 15},  // rounds into the next power of ten
        {-2.5, "250000000000000", 0},
        {1234567890123456, "123456789012346", 15},
        {5e-324, "494065645841247", -324},
        {1.5e308, "150000000000000", 308},
        {0, "000000000000000", 0},
        {std::numeric_limits<double>::infinity(), "000000000000000", 0},
    };
    for (const auto& c : cases) {
        const FifteenDigits d = SignificantDigits(c.x);
        EXPECT_EQ(std::string(d.digits, 15), c.digits) << c.x;
        EXPECT_EQ(d.exponent, c.exponent) << c.x;
    }
}

TEST(Rounding, IntGoesDownFixGoesTowardZero) {
    EXPECT_EQ(Int(8.4), 8);
    EXPECT_EQ(Int(-8.4), -9);
    EXPECT_EQ(Int(-99.2), -100);
    EXPECT_EQ(Fix(-8.4), -8);
    EXPECT_EQ(Fix(-99.8), -99);
    EXPECT_EQ(Fix(8.9), 8);
    EXPECT_FALSE(std::signbit(Fix(-0.5)));
    EXPECT_EQ(Int(-0.5), -1);
}

}  // namespace
}  // namespace runtime
