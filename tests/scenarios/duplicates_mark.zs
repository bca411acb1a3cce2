# Marking repeated values: a, b, A, a, c marks the third and fourth cells with a red dashed
# diagonal; the values stay. After the fourth value changes, a second run takes its old mark
# away.
put B1:B5 "a" "b" "A" "a" "c"
select B1:B5
click 标示重复值
borders B1:B5
values B1:B5
selection
put B4 "d"
select B1:B5
click 标示重复值
borders B1:B5
