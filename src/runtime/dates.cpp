#include "runtime/dates.h"

#include <cmath>
#include <cstdio>

#include "runtime/error.h"

namespace runtime {

namespace {

constexpr long long kPhantomLeapDay = 60;  // 1900-02-29, which the host keeps

struct Civil {
    long long year;
    int month;
    int day;
};

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Civil CivilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

const long long kUnixDaysOfSerial0 = DaysFromCivil(1899, 12, 30);

// The serial of a real calendar date; dates before 1900-03-01 sit one lower because the
// host counts the phantom 1900-02-29 only from there on.
long long SerialOfCivil(long long y, int m, int d) {
    const long long n = DaysFromCivil(y, m, d) - kUnixDaysOfSerial0;
    return n <= kPhantomLeapDay ? n - 1 : n;
}

long long WholeDay(double serial) {
    if (!(serial >= 0 && serial < kMaxDateSerial + 1)) Raise(err::InvalidProcedureCall);
    return static_cast<long long>(std::floor(serial));
}

Civil CivilOfSerial(double serial) {
    const long long s = WholeDay(serial);
    if (s == 0) return {1900, 1, 0};
    if (s == kPhantomLeapDay) return {1900, 2, 29};
    return CivilFromDays(kUnixDaysOfSerial0 + (s < kPhantomLeapDay ? s + 1 : s));
}

long long FloorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr std::string_view kMonthNames[] = {"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};
constexpr std::string_view kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

int SundayBasedWeekday(long long wholeDay) { return int((wholeDay + 6) % 7 + 1); }  // serial 1 is a Sunday

// n (never negative) with leading zeros to `width` digits.
std::string Number(long long n, int width) {
    std::string s = std::to_string(n);
    if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), '0');
    return s;
}

// Takes the longest token of `c` allowed by `sizes` out of a run of `run` letters.
int TakeToken(size_t run, std::initializer_list<int> sizes) {
    for (int size : sizes)
        if (run >= static_cast<size_t>(size)) return size;
    return 1;
}

}  // namespace

double DateSerial(int year, int month, int day) {
    if (year < 0 || year > 9999) Raise(err::InvalidProcedureCall);
    long long y = year < 1900 ? year + 1900LL : year;
    const long long months = static_cast<long long>(month) - 1;
    y += FloorDiv(months, 12);
    const int m = static_cast<int>(months - FloorDiv(months, 12) * 12) + 1;
    if (y < 1899 || y > 10000) Raise(err::InvalidProcedureCall);
    // Month starts are real dates; counting the day from there keeps the phantom
    // 1900-02-29 inside February as the host does (DATE(1900,3,0) is serial 60).
    const long long serial = SerialOfCivil(y, m, 1) + day - 1;
    if (serial < 0 || serial > kMaxDateSerial) Raise(err::InvalidProcedureCall);
    return static_cast<double>(serial);
}

int YearOf(double serial) { return static_cast<int>(CivilOfSerial(serial).year); }
int MonthOf(double serial) { return CivilOfSerial(serial).month; }
int DayOf(double serial) { return CivilOfSerial(serial).day; }

int WeekdayOf(double serial, int first_day) {
    if (first_day < 1 || first_day > 7) Raise(err::InvalidProcedureCall);
    const int sunday_based = SundayBasedWeekday(WholeDay(serial));
    return (sunday_based - first_day + 7) % 7 + 1;
}

CivilDate DateOf(double serial) {
    const Civil date = CivilOfSerial(serial);
    return {static_cast<int>(date.year), date.month, date.day, SundayBasedWeekday(WholeDay(serial))};
}

std::string_view MonthName(int month) { return kMonthNames[month - 1]; }
std::string_view DayName(int weekday) { return kDayNames[weekday - 1]; }

void AppendDateField(std::string& out, char letter, int letters, const CivilDate& date) {
    if (letter == 'y') {
        out += letters <= 2 ? Number(date.year % 100, 2) : Number(date.year, 4);
        return;
    }
    const bool month = letter == 'm';
    const int number = month ? date.month : date.day;
    const std::string_view name = month ? MonthName(date.month) : DayName(date.weekday);
    if (letters <= 2) out += Number(number, letters);
    else if (letters == 3) out += name.substr(0, 3);
    else if (letters == 4 || !month) out += name;
    else out += name.substr(0, 1);
}

std::string FormatDate(double serial, std::string_view pattern) {
    const CivilDate date = DateOf(serial);
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '"') {
            const size_t close = pattern.find('"', i + 1);
            const size_t end = close == std::string_view::npos ? pattern.size() : close;
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        const char lower = static_cast<char>(c | 0x20);
        if (lower != 'y' && lower != 'm' && lower != 'd') {
            out += c;
            ++i;
            continue;
        }
        size_t run = 0;
        while (i + run < pattern.size() && (pattern[i + run] | 0x20) == lower) ++run;
        const int size = lower == 'y' ? TakeToken(run, {4, 2, 1}) : TakeToken(run, {4, 3, 2, 1});
        if (lower == 'y' && size == 1)  // the language's "y" is the day of the year
            out += std::to_string(WholeDay(serial) - SerialOfCivil(date.year, 1, 1) + 1);
        else
            AppendDateField(out, lower, size, date);
        i += size;
    }
    return out;
}

}  // namespace runtime
