#pragma once
// The perpetual calendar: a month block of 8 rows by 7 columns at the active cell, a title
// holding a date, a row of weekday names and a 6 by 7 grid of day numbers. The grid is one
// array formula that reads the year and month from the title cell, so typing another date
// into the title shows that month without running the command again.

#include <string>
#include <string_view>

namespace tool {
struct ToolContext;
}

namespace transforms {

// The grid's formula before it is pointed at the title cell: y and m stand for the year and
// the month. Kept exactly as the calendar has always written it.
inline constexpr std::string_view kCalendarTemplate =
    R"(=IF(MONTH(DATE(y,m,1))<>MONTH(DATE(y,m,1)-(WEEKDAY(DATE(y,m,1))-1)+{0;1;2;3;4;5}*7+{1,2,3,4,5,6,7}-1),"",DATE(y,m,1)-(WEEKDAY(DATE(y,m,1))-1)+{0;1;2;3;4;5}*7+{1,2,3,4,5,6,7}-1))";

inline constexpr std::string_view kCalendarTitlePattern = "yyyy年m月d日";
inline constexpr std::string_view kCalendarFailure = "当前区域无法写入数据！";

// The menu command: today's calendar at the active cell. A block the host would refuse (a
// protected sheet, the edge of the grid, merged cells or another array in the way) is refused
// with kCalendarFailure before anything is written; a block holding data is written over only
// after the person says yes.
void BuildCalendar(tool::ToolContext& ctx);

}  // namespace transforms
