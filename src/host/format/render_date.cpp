/*
 * Rounds a serial to the nearest second, splits it into one civil date and one time of day, and
 * then walks the section's tokens, appending the text of each. The date and the clock fields come
 * from the same rounded second, so they can't disagree around midnight. Under a DBnum style the
 * numbers pass through the Chinese numeral helpers on their way out.
 */
#include <cmath>

#include "host/format/chinese_numerals.h"
#include "host/format/render.h"
#include "runtime/dates.h"

namespace host::format {

namespace {

// What a number shows under a date code when it is no date: a row of #, never an error.
constexpr std::string_view kNoDate = "########";
// Indexed by weekday - 1, so Sunday has to stay first.
constexpr std::string_view kDayCn[] = {"日", "一", "二", "三", "四", "五", "六"};

// Pads to two digits at most, whatever the width: 7 gives "07" for a width of 2 or 4 and "7" for
// 1.
std::string Pad2(long long v, int width) {
    std::string s = std::to_string(v);
    if (width >= 2 && s.size() < 2) s.insert(0, "0");
    return s;
}

}  // namespace

std::string RenderDate(const Section& s, double serial) {
    // The bound is one past the last serial because a time on the last day is still a date.
    if (serial < 0 || serial >= runtime::kMaxDateSerial + 1) return std::string(kNoDate);
    double day = std::floor(serial);
    long long secs = std::llround((serial - day) * 86400.0);
    // [h], [m] and [s] count the whole time: 9999-12-31 holds 2.6E+11 seconds, past an int.
    const long long total = std::llround(serial * 86400.0);
    // Rounding can fill the day: 1.999999 leaves 86399.9 seconds, which round to 86400, so it
    // shows as day 2 at 0:00:00 and not as hour 24.
    if (secs >= 86400) {
        secs -= 86400;
        day += 1;
    }
    // The last second of the last day rounds to a day that has no date.
    if (day > runtime::kMaxDateSerial) return std::string(kNoDate);
    const runtime::CivilDate date = runtime::DateOf(day);
    const int wd = date.weekday - 1;
    int hour = int(secs / 3600), minute = int(secs / 60 % 60), second = int(secs % 60);
    const bool pm = hour >= 12;
    int shownHour = hour;
    // A 12-hour clock has no hour 0: 0 and 12 both show as 12, and 13 shows as 1.
    if (s.ampm) {
        shownHour = hour % 12;
        if (shownHour == 0) shownHour = 12;
    }
    const int style = s.dbnum;
    auto num = [&](long long v, int width) {
        // With a style the numeral is made from the bare value, so the padding is dropped.
        std::string t = Pad2(v, width);
        return style ? ChineseInteger(std::to_string(v), style) : t;
    };
    std::string out;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
            case Tok::Lit:
                out += t.text;
                break;
            case Tok::Year:
            case Tok::Month:
            case Tok::Day: {
                const char letter = t.kind == Tok::Year ? 'y' : t.kind == Tok::Month ? 'm' : 'd';
                // Months and days with more than two letters take the plain path even under a
                // style; only their short numeric forms become numerals.
                if (!style || (t.kind != Tok::Year && t.count > 2)) {
                    runtime::AppendDateField(out, letter, t.count, date);
                } else if (t.kind == Tok::Year) {
                    // [DBnum1]yyyy: the year digit by digit (二〇二六).
                    std::string y;
                    runtime::AppendDateField(y, letter, t.count, date);
                    out += ChineseDigits(y, style);
                } else {
                    out += ChineseInteger(
                        std::to_string(t.kind == Tok::Month ? date.month : date.day), style);
                }
                break;
            }
            case Tok::WeekdayCn:
                if (t.count >= 4) out += "星期";
                out += kDayCn[wd];
                break;
            case Tok::Hour:
                // Elapsed fields divide the whole time and don't wrap: 1.5 under [h] gives 129600
                // / 3600 = 36, where a plain h gives 12.
                out += t.elapsed ? num(total / 3600, t.count) : num(shownHour, t.count);
                break;
            case Tok::Minute:
                out += t.elapsed ? num(total / 60, t.count) : num(minute, t.count);
                break;
            case Tok::Second:
                out += t.elapsed ? num(total, t.count) : num(second, t.count);
                break;
            case Tok::AmPm:
                // The one-letter form takes characters 0 and 2 of the token's own text, so that
                // text needs at least three characters.
                out += t.count == 3   ? (pm ? "下午" : "上午")
                       : t.count == 2 ? (pm ? "PM" : "AM")
                                      : std::string(1, pm ? t.text[2] : t.text[0]);
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace host::format
