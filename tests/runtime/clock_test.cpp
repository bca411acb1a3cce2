#include "runtime/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "runtime/dates.h"

namespace runtime {
namespace {

TEST(Clock, FixedMomentGivesNowTodayAndTimer) {
    const Clock clock = Clock::FixedAt(DateSerial(2026, 12, 22) + 0.75);
    EXPECT_EQ(clock.Now(), 46378.75);
    EXPECT_EQ(clock.Today(), 46378);
    EXPECT_DOUBLE_EQ(clock.Timer(), 18 * 3600.0);
}

TEST(Clock, TheSteadyClockNeverGoesBackAndStandsStillWhileFixed) {
    Clock clock;
    const double a = clock.Steady();
    const double b = clock.Steady();
    EXPECT_LE(a, b);
    ScopedFixedClock fixed(clock, DateSerial(2026, 12, 22) + 0.999);
    const double start = clock.Steady();
    EXPECT_EQ(clock.Steady() - start, 0);
}

TEST(Clock, ScopesRestoreThePreviousSetting) {
    Clock clock;
    ASSERT_FALSE(clock.Fixed());
    {
        ScopedFixedClock outer(clock, 100.5);
        {
            ScopedFixedClock inner(clock, 200.25);
            EXPECT_EQ(clock.Now(), 200.25);
        }
        EXPECT_EQ(clock.Now(), 100.5);
    }
    EXPECT_FALSE(clock.Fixed());
    clock.SetFixed(300);
    EXPECT_EQ(clock.Today(), 300);
    clock.ClearFixed();
    EXPECT_FALSE(clock.Fixed());
    // Clocks are independent: fixing one leaves every other as it was.
    const Clock other;
    clock.SetFixed(400);
    EXPECT_FALSE(other.Fixed());
}

TEST(Clock, SystemTimeIsTodaysLocalSerial) {
    // Compared with the C library's own reading of the local date; a second read is
    // taken when midnight passes between the two.
    const Clock clock;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const double now = clock.Now();
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        const double expected = DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        if (std::floor(now) != expected && attempt == 0) continue;
        EXPECT_EQ(std::floor(now), expected);
        EXPECT_EQ(clock.Today(), expected);
        const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60 + local.tm_sec;
        EXPECT_NEAR(clock.Timer(), seconds, 2.0);
        break;
    }
}

}  // namespace
}  // namespace runtime
