#pragma once
// A clock of the run-time: the current date and time as 1900-system serials and the seconds
// since midnight (the host language's Timer). Each host owns one, so that worksheet TODAY,
// typed month-and-day entries and the tools' Date and Timer agree on "now" within a host;
// tests and the console fix it to a moment so that tools that print today's date give
// repeatable output, without touching any other host.

#include <optional>

namespace runtime {

class Clock {
  public:
    Clock() = default;  // the system clock
    static Clock FixedAt(double serial) {
        Clock clock;
        clock.SetFixed(serial);
        return clock;
    }

    double Now() const;    // local date and time: serial with the time as fraction
    double Today() const;  // the whole serial of Now()
    double Timer() const;  // seconds since local midnight, with fractions
    // Seconds on a clock that never goes back (not even across midnight or a change of the
    // system time), for measuring how long something took. It stands still while the clock is
    // fixed, so that a fixed run measures no time at all.
    double Steady() const;

    void SetFixed(double serial) { fixed_ = serial; }
    void ClearFixed() { fixed_.reset(); }
    std::optional<double> Fixed() const { return fixed_; }

  private:
    std::optional<double> fixed_;
};

// Fixes a clock for one scope and puts back what was there before.
class ScopedFixedClock {
  public:
    ScopedFixedClock(Clock& clock, double serial) : clock_(clock), previous_(clock.Fixed()) {
        clock_.SetFixed(serial);
    }
    ~ScopedFixedClock() {
        if (previous_)
            clock_.SetFixed(*previous_);
        else
            clock_.ClearFixed();
    }
    ScopedFixedClock(const ScopedFixedClock&) = delete;
    ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;

  private:
    Clock& clock_;
    std::optional<double> previous_;
};

}  // namespace runtime
