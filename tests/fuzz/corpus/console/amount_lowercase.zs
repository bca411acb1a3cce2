# Uppercase amounts back to numbers: the worked examples, texts that give no number and a
# number cell (all left as they are), then amounts written by the first tool and read back.
put B2:B14 "零元整" "伍角" "壹拾元伍分" "壹拾贰元叁角肆分" "壹仟零伍元柒分" "壹拾万元整" "壹亿贰仟万元整" "壹亿贰仟元整" "负叁元整" "负壹万元整" "负壹万" "壹拾伍" "拾万元"
put B15:B16 123 "'123"
select B2:B16
click Xiao
values B2:B16
put D2:D6 1005.07 -200000000.5 0.125 1234567890123 99.995
select D2:D6
click Da
values D2:D6
click Xiao
values D2:D6
