/*
 * Turns typed text into a number, logical or error value, along with a number format suggested by
 * the way it was written. ParseEntry and TextAsNumber both trim the text, look at its first
 * character and then try the readers in the same order: plain number, parentheses, date, time,
 * month and day, fraction, date with time, currency. The first reader that succeeds decides. A
 * reader has to match the whole text, so one leftover character makes it fail and passes the text
 * on. The readers share no changing state; the clock is needed just for a day typed without a
 * year.
 */
#include "host/calc/entry.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "host/names_compare.h"
#include "runtime/clock.h"
#include "runtime/dates.h"

namespace host::calc {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A plain number with optional sign, "," between digit groups of the integer part, one
// ".", an exponent and a trailing "%". Sets `percent` when it ends in "%".
struct NumberShape {
    // These flags record how the number was written, not its value; ParseEntry picks the cell's
    // format from them.
    bool percent = false, grouped = false, exponent = false, point = false;
};

// Declared ahead because the bool overload below calls this one before its definition.
bool PlainNumber(std::string_view s, double& out, NumberShape& shape);

bool PlainNumber(std::string_view s, double& out, bool& percent) {
    NumberShape shape;
    const bool ok = PlainNumber(s, out, shape);
    percent = shape.percent;
    return ok;
}

bool PlainNumber(std::string_view s, double& out, NumberShape& shape) {
    bool& percent = shape.percent;
    percent = false;
    // The "%" is cut off first and blanks before it are dropped, so "5 %" reads like "5%". A lone
    // "%" leaves nothing and fails.
    if (!s.empty() && s.back() == '%') {
        percent = true;
        s.remove_suffix(1);
        s = Trimmed(s);
    }
    if (s.empty()) return false;
    // The text is copied here without "+" and commas, since std::from_chars accepts neither a
    // leading "+" nor separators. A number that does not fit in the buffer is refused rather than
    // cut short.
    char buf[80];
    size_t n = 0;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') {
        if (s[i] == '-') buf[n++] = '-';
        ++i;
    }
    bool digits = false, point = false;
    int significant = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            // Leading zeros do not count as significant: in 0.00123 counting starts at the 1.
            // Zeros after the first nonzero digit do count.
            if (c != '0' || significant > 0) ++significant;
            // The host keeps the first 15 significant digits of what is typed and reads the
            // rest as zeros: 1234567890123456 is 1234567890123450.
            if (significant > 15) {
                if (n >= sizeof buf - 1) return false;
                // A zero is written instead of skipping the digit, because the digit's place still
                // carries the magnitude.
                buf[n++] = '0';
                continue;
            }
        } else if (c == ',' && !point && digits) {
            // Thousands separators: the next three characters must be digits.
            if (i + 3 > s.size()) return false;
            for (size_t k = 1; k <= 3; ++k)
                if (s[i + k] < '0' || s[i + k] > '9') return false;
            shape.grouped = true;
            continue;
        } else if (c == '.' && !point) {
            // No digit is needed before the point, so ".5" is a number; a lone "." is refused
            // later because `digits` stays false.
            point = true;
        } else if ((c == 'e' || c == 'E') && digits) {
            shape.exponent = true;
            if (n >= sizeof buf - 1) return false;
            buf[n++] = 'e';
            // From here the exponent consumes the rest of the text: an optional sign, then at
            // least one digit and nothing else. "1e" and "1e5x" both fail.
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) buf[n++] = s[i++];
            if (i >= s.size()) return false;
            for (; i < s.size(); ++i) {
                if (s[i] < '0' || s[i] > '9' || n >= sizeof buf - 1) return false;
                buf[n++] = s[i];
            }
            break;
        } else {
            return false;
        }
        if (n >= sizeof buf - 1) return false;
        buf[n++] = c;
    }
    if (!digits) return false;
    shape.point = point;
    auto [p, ec] = std::from_chars(buf, buf + n, out);
    // An out-of-range value such as 1e999 fails here, so it is not read as infinity. The pointer
    // check makes sure the whole buffer was used.
    if (ec != std::errc() || p != buf + n) return false;
    if (percent) out /= 100;
    return true;
}

// (5), (1,234.5): a negative number in parentheses, as accountants write it; no sign
// inside. (0) is 0, not -0.
bool ParenthesizedNumber(std::string_view s, double& out, NumberShape& shape) {
    // Clears flags left by an earlier failed attempt, because ParseEntry passes in the same shape
    // it gave PlainNumber.
    shape = NumberShape{};
    if (s.size() < 3 || s.front() != '(' || s.back() != ')') return false;
    s = s.substr(1, s.size() - 2);
    if (s.front() == '+' || s.front() == '-' || !PlainNumber(s, out, shape)) return false;
    // Subtracting from 0 gives 0 for "(0)", where a unary minus would give -0. A percent inside
    // works too: (5%) is -0.05.
    out = 0 - out;
    return true;
}

// The host's calendar counts 1900 as a leap year: its serial 60 is 1900-02-29.
bool HostLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 || y == 1900; }

// Reads at most `maxDigits` digits from `i` and moves `i` past them; false when there is none. The
// limit keeps `v` within int, and a longer run leaves its next digit for the caller's separator or
// end check to reject: with a limit of 2, "123/4" stops before the 3.
bool ReadInt(std::string_view s, size_t& i, int& v, size_t maxDigits) {
    size_t start = i;
    v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < maxDigits) v = v * 10 + (s[i++] - '0');
    return i > start;
}

// Compares bytes, so a multibyte character such as 年 is matched and skipped whole. `i` moves just
// on a match and must not exceed the size of `s`.
bool Eat(std::string_view s, size_t& i, std::string_view what) {
    if (s.substr(i, what.size()) != what) return false;
    i += what.size();
    return true;
}

// 2026-12-22, 2026/12/22, 2026年12月22日, 2026年12月: the serial and the format the cell takes.
bool DateText(std::string_view s, double& serial, const char*& format) {
    size_t i = 0;
    int y, m, d = 1;
    // The year needs exactly four digits, which keeps 12/22 out of this reader and leaves it to
    // MonthDayText.
    if (!ReadInt(s, i, y, 4) || i != 4) return false;
    if (i < s.size() && (s[i] == '-' || s[i] == '/')) {
        const char sep = s[i++];
        // The second separator must equal the first, so 2026-12/22 is no date.
        if (!ReadInt(s, i, m, 2) || i >= s.size() || s[i] != sep) return false;
        ++i;
        if (!ReadInt(s, i, d, 2) || i != s.size()) return false;
        format = "yyyy/m/d";
    } else if (Eat(s, i, "年")) {
        if (!ReadInt(s, i, m, 2) || !Eat(s, i, "月")) return false;
        // Without a day part `d` keeps its initial 1, so 2026年12月 becomes the first of December.
        if (i == s.size()) {
            format = "yyyy\"年\"m\"月\"";
        } else {
            if (!ReadInt(s, i, d, 2) || !Eat(s, i, "日") || i != s.size()) return false;
            format = "yyyy\"年\"m\"月\"d\"日\"";
        }
    } else {
        return false;
    }
    if (y < 1900 || m < 1 || m > 12 || d < 1) return false;
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table allows 29 days in February, and the second test takes the 29th away in years that
    // are not leap years for the host.
    if (d > kDays[m - 1] || (m == 2 && d == 29 && !HostLeapYear(y))) return false;
    serial = runtime::DateSerial(y, m, d);
    return true;
}

bool ValidDay(int y, int m, int d) {
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1] && !(m == 2 && d == 29 && !HostLeapYear(y));
}

// 3/15, 3-15 or 3月15日: that day of the current year, shown as 3月15日.
bool MonthDayText(std::string_view s, double& serial, const char*& format, const runtime::Clock& clock) {
    size_t i = 0;
    int m, d;
    if (!ReadInt(s, i, m, 2) || i >= s.size()) return false;
    if (Eat(s, i, "月")) {
        if (!ReadInt(s, i, d, 2) || !Eat(s, i, "日") || i != s.size()) return false;
    } else {
        if (s[i] != '/' && s[i] != '-') return false;
        ++i;
        if (!ReadInt(s, i, d, 2) || i != s.size()) return false;
    }
    // The year is read from the clock at each call, so the same text gives another serial in
    // another year, and 2/29 is a date in leap years alone.
    const int year = runtime::YearOf(clock.Today());
    if (!ValidDay(year, m, d)) return false;
    serial = runtime::DateSerial(year, m, d);
    format = "m\"月\"d\"日\"";
    return true;
}

// 12:30, 12:30:45, 1:30 PM, 1:30:45 am; hours from 24 on without AM/PM count whole days.
bool TimeText(std::string_view s, double& fraction, const char*& format) {
    size_t i = 0;
    int h, m, sec = 0;
    // Up to four digits of hours are taken because a duration may exceed a day.
    if (!ReadInt(s, i, h, 4) || i >= s.size() || s[i] != ':') return false;
    ++i;
    if (!ReadInt(s, i, m, 2) || m > 59) return false;
    bool seconds = false;
    if (i < s.size() && s[i] == ':') {
        ++i;
        const size_t secondStart = i;
        // Seconds need two digits, while minutes may have one: 1:5 is a time, 1:05:5 is not.
        if (!ReadInt(s, i, sec, 2) || i - secondStart != 2 || sec > 59) return false;
        seconds = true;
    }
    std::string_view rest = Trimmed(s.substr(i));
    int ampm = 0;  // 1 AM, 2 PM
    if (!rest.empty()) {
        // AM or PM must be separated from the time by a blank; "1:30PM" stays a text.
        if (i == s.size() || !IsBlank(s[i])) return false;
        if (SameName(rest, "AM") || SameName(rest, "A")) ampm = 1;
        else if (SameName(rest, "PM") || SameName(rest, "P")) ampm = 2;
        else return false;
        if (h > 12) return false;
        // 12 counts as hour 0 of its half day: 12:30 AM is 0:30, and 12:30 PM becomes 0 + 12 =
        // 12:30.
        if (h == 12) h = 0;
        if (ampm == 2) h += 12;
    }
    // The result is a fraction of a day: 1:30 PM is (13 * 3600 + 30 * 60) / 86400 = 0.5625, and
    // 36:00 is 1.5.
    fraction = (h * 3600.0 + m * 60.0 + sec) / 86400.0;
    if (ampm) format = seconds ? "h:mm:ss AM/PM" : "h:mm AM/PM";
    else if (h >= 24) format = "[h]:mm:ss";
    else format = seconds ? "h:mm:ss" : "h:mm";
    return true;
}

// $1,000.50, ¥12, -$5: the number and the currency format with or without decimals.
bool CurrencyText(std::string_view s, double& out, std::string& format) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::string_view symbol;
    if (s.starts_with("$")) symbol = s.substr(0, 1);
    else if (s.starts_with("¥")) symbol = s.substr(0, std::string_view("¥").size());
    else return false;
    s.remove_prefix(symbol.size());
    // The sign stands before the symbol, so "$-5" fails here although PlainNumber would accept
    // "-5".
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return false;
    NumberShape shape;
    if (!PlainNumber(s, out, shape) || shape.percent || shape.exponent) return false;
    if (negative) out = -out;
    format = std::string(symbol) + (shape.point ? "#,##0.00" : "#,##0");
    return true;
}

// 1 1/2, 0 3/4, -2 12/25: a whole number, a blank and a fraction below one.
bool FractionText(std::string_view s, double& out, const char*& format) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    size_t i = 0;
    int whole, num, den;
    // At most nine digits, which fit in an int. The blank is required, so 1/2 alone is left to the
    // month and day reader.
    if (!ReadInt(s, i, whole, 9) || i >= s.size() || !IsBlank(s[i])) return false;
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (!ReadInt(s, i, num, 3) || i >= s.size() || s[i] != '/') return false;
    ++i;
    const size_t denStart = i;
    // Rejects a zero denominator before the division, and any fraction of one or more, such as 1
    // 3/2.
    if (!ReadInt(s, i, den, 3) || i != s.size() || den == 0 || num >= den) return false;
    const size_t denDigits = i - denStart;
    // For -2 12/25 this gives 2 + 0.48 = 2.48, and the sign is applied to the whole sum
    // afterwards.
    out = whole + double(num) / den;
    if (negative) out = -out;
    format = denDigits == 1 ? "# ?/?" : denDigits == 2 ? "# ?\?/??" : "# ??\?/???";
    return true;
}

// 2026/12/22 12:30: a date and a time of day.
bool DateTimeText(std::string_view s, double& serial, const char*& format) {
    const size_t blank = s.find(' ');
    if (blank == std::string_view::npos) return false;
    double day, time;
    const char* dateFormat;
    const char* timeFormat;
    // Dates written with 年 and 月 carry another format and are refused here, so the combined
    // formats below need one date pattern.
    if (!DateText(s.substr(0, blank), day, dateFormat) || std::string_view(dateFormat) != "yyyy/m/d") return false;
    // A time of 24:00 or more would move the date on, so it is refused; this also rules out the
    // "[h]:mm:ss" format below.
    if (!TimeText(Trimmed(s.substr(blank)), time, timeFormat) || time >= 1) return false;
    serial = day + time;
    const std::string_view tf = timeFormat;
    format = tf == "h:mm" ? "yyyy/m/d h:mm" : tf == "h:mm:ss" ? "yyyy/m/d h:mm:ss" : "yyyy/m/d h:mm AM/PM";
    if (tf == "h:mm:ss AM/PM") format = "yyyy/m/d h:mm:ss AM/PM";
    return true;
}

// Whether a number, date, time or amount of money can start with `c`: a digit, a sign, a
// point, "(" or a currency symbol ($, or the first byte of ¥). Every reader above needs one.
bool CanOpenNumber(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '$' || c == '\xC2' ||
           c == '(';
}

// TRUE, FALSE or an error value typed as text; `s` is trimmed and not empty.
std::optional<Entry> KeywordEntry(std::string_view s) {
    if (SameName(s, "TRUE")) return Entry{true, ""};
    if (SameName(s, "FALSE")) return Entry{false, ""};
    runtime::ErrorValue e;
    if (s.front() == '#' && runtime::ParseErrorText(s, e)) return Entry{e, ""};
    return std::nullopt;
}

}  // namespace

bool TextAsNumber(std::string_view text, double& out, const runtime::Clock& clock) {
    std::string_view s = Trimmed(text);
    if (s.empty()) return false;
    // Turns away ordinary words after one character, before any reader runs.
    if (!CanOpenNumber(s.front())) return false;
    bool percent;
    if (PlainNumber(s, out, percent)) return true;
    if (NumberShape shape; ParenthesizedNumber(s, out, shape)) return true;
    const char* format;
    // A reader may fail after others were tried, so `out` has a meaning just when the result is
    // true. The format is dropped.
    if (DateText(s, out, format) || TimeText(s, out, format) || MonthDayText(s, out, format, clock) ||
        FractionText(s, out, format) || DateTimeText(s, out, format))
        return true;
    std::string currency;
    return CurrencyText(s, out, currency);
}

std::optional<Entry> ParseEntry(std::string_view text, const runtime::Clock& clock) {
    std::string_view s = Trimmed(text);
    if (s.empty()) return std::nullopt;
    // Words, TRUE and #N/A take this short way, since none of them can open a number.
    if (!CanOpenNumber(s.front())) return KeywordEntry(s);
    double x;
    NumberShape shape;
    if (PlainNumber(s, x, shape) || ParenthesizedNumber(s, x, shape)) {
        // The order matters when several flags are set: 1,000% has both a group and a percent and
        // takes "0%" with the value 10.
        if (shape.percent) return Entry{x, shape.point ? "0.00%" : "0%"};
        if (shape.exponent) return Entry{x, "0.00E+00"};
        if (shape.grouped) return Entry{x, shape.point ? "#,##0.00" : "#,##0"};
        return Entry{x, ""};
    }
    const char* format;
    if (DateText(s, x, format) || TimeText(s, x, format) || MonthDayText(s, x, format, clock) ||
        FractionText(s, x, format) || DateTimeText(s, x, format))
        return Entry{x, format};
    std::string currency;
    if (CurrencyText(s, x, currency)) return Entry{x, currency};
    return KeywordEntry(s);
}

}  // namespace host::calc
