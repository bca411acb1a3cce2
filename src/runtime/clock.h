#pragma once
// The clock of the run-time: the current date and time as 1900-system serials and the
// seconds since midnight (the host language's Timer). Tests and the console may fix it to
// a moment so that tools that print today's date give repeatable output.

#include <optional>

namespace runtime {

class Clock {
  public:
    // The one clock of the process. A singleton on purpose: "now" is process-wide in the
    // host as well, and every layer (worksheet TODAY, the tools' Date and Timer) must agree
    // on it, including when a script has fixed it. Used from the UI thread only.
    static Clock& Instance();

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
    Clock() = default;
    std::optional<double> fixed_;
};

// Fixes the clock for one scope and puts back what was there before.
class ScopedFixedClock {
  public:
    explicit ScopedFixedClock(double serial) : previous_(Clock::Instance().Fixed()) {
        Clock::Instance().SetFixed(serial);
    }
    ~ScopedFixedClock() {
        if (previous_)
            Clock::Instance().SetFixed(*previous_);
        else
            Clock::Instance().ClearFixed();
    }
    ScopedFixedClock(const ScopedFixedClock&) = delete;
    ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;

  private:
    std::optional<double> previous_;
};

}  // namespace runtime
