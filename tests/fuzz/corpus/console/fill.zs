# The host's fill: a built-in list continues and wraps, numbers go on by their step,
# other values are copied.
put A1 "Fri"
fill A1 A1:A4
put B1 1
put B2 3
fill B1:B2 B1:B5
put C1 "甲方"
fill C1 C1:C3
put D1 "十月"
fill D1 D1:D4
print A1:D5
