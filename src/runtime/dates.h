#pragma once
// Dates as serials of the 1900 date system: serial 1 is 1900-01-01 and the host's phantom
// 1900-02-29 is serial 60, so serial 61 is 1900-03-01 and every later serial agrees with
// the calendar. The time of day is the fraction; functions of the day use its floor.

#include <string>
#include <string_view>

namespace runtime {

constexpr double kMaxDateSerial = 2958465;  // 9999-12-31

// The serial of year/month/day as the worksheet's DATE builds it: years 0 to 1899 count
// from 1900, months past 12 and days past the month's end roll on, zero and negative months
// and days count backwards. A year outside 0..9999 or a result outside 0..kMaxDateSerial
// raises error 5.
double DateSerial(int year, int month, int day);

// Parts of a serial, serial 0 reading as 1900-01-00 as the worksheet shows it. A serial
// below 0 or above kMaxDateSerial raises error 5.
int YearOf(double serial);
int MonthOf(double serial);
int DayOf(double serial);

// The date of a serial all at once, as YearOf, MonthOf, DayOf and WeekdayOf give it one part
// at a time (weekday 1 Sunday ... 7 Saturday); a serial outside the dates raises error 5.
struct CivilDate {
    int year;
    int month;
    int day;
    int weekday;
};
CivilDate DateOf(double serial);

// The English names date patterns and number formats write: month 1 to 12, weekday 1
// (Sunday) to 7.
std::string_view MonthName(int month);
std::string_view DayName(int weekday);

// The year ('y'), month ('m') or day ('d') of `date` as a run of `letters` of that letter
// writes it, for FormatDate and the host's number formats alike: a year in two digits for
// one or two letters and in four from three on; a month or a day as its number for one
// letter, with a leading zero for two, the first three letters of its English name (a day's
// weekday) for three, the whole name for four, and a month's first letter from five on.
void AppendDateField(std::string& out, char letter, int letters, const CivilDate& date);

// 1 to 7 counted from `first_day` (1 Sunday ... 7 Saturday; other values raise error 5).
// Serials before 61 keep the host's count, in which serial 1 is a Sunday.
int WeekdayOf(double serial, int first_day = 1);

// Formats the date of `serial` with a pattern of the host's language: yyyy four-digit
// year, yy two-digit year, y day of the year, m/mm month, mmm/mmmm its English name,
// d/dd day, ddd/dddd the weekday's English name. Text in double quotes and a character
// after "\" are literal, and so is every other character ("yyyy年m月d日").
std::string FormatDate(double serial, std::string_view pattern);

// The serial of a calendar date after 1900-02-28 from days since 1970-01-01.
constexpr double SerialFromUnixDays(long long days) { return static_cast<double>(days + 25569); }

}  // namespace runtime
