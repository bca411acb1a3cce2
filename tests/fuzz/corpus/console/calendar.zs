# The perpetual calendar: February 2026 at B2, the month following a date typed into the
# title, and a block that runs past the right edge of the sheet, which is refused before
# anything is written.
clock 2026-02-05
select B2
click 日历
print B2:H9
inspect B2
inspect B4
put B2 "2026年8月1日"
print B4:H9
select IQ1
click 日历
print IQ1:IQ2
