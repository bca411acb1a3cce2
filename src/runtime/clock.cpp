#include "runtime/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "runtime/dates.h"

namespace runtime {

namespace {

// The system clock in local time, via localtime_r because GCC 12's library has no time zones.
double SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const double fraction_of_second = duration<double>(now - system_clock::from_time_t(t)).count();
    const long long unix_days = duration_cast<days>(sys_days(year(local.tm_year + 1900) /
                                                             (local.tm_mon + 1) / local.tm_mday)
                                                        .time_since_epoch())
                                    .count();
    const double seconds =
        local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction_of_second;
    return SerialFromUnixDays(unix_days) + seconds / 86400.0;
}

}  // namespace

double Clock::Now() const { return fixed_ ? *fixed_ : SystemNow(); }

double Clock::Today() const { return std::floor(Now()); }

double Clock::Timer() const {
    const double now = Now();
    return (now - std::floor(now)) * 86400.0;
}

double Clock::Steady() const {
    if (fixed_) return *fixed_ * 86400.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace runtime
