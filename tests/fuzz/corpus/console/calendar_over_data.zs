# The calendar over cells that hold data asks first. No keeps everything; Yes, then Cancel
# of the host's warning that merging discards values, keeps everything too; Yes and OK write
# the calendar over the data.
clock 2026-02-05
put B2:H2 "一" "二" "三" "四" "五" "六" "日"
put C5 42
select B2
answer no
click 日历
print B2:H5
answer yes cancel
click 日历
print B2:H5
answer yes ok
click 日历
print B2:H5
