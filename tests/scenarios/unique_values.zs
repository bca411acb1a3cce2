# Distinct values of a selection: a 2 by 2 block read row by row after the question, then a
# column where the number 1 and the text 1 are two values and letter case counts.
put A1:B2 1 2 3 1
select A1:B2
answer no
click 提取选区重复值
values A1:B3
put D1:D6 "b" "a" 1 "'1" "A" "a"
select D1:D6
click 提取选区重复值
values D1:D6
# A list that would cover a filled cell below the selection is refused before anything changes.
put F1:G2 "p" "q" "r" "s"
put F4 "keep"
select F1:G2
answer yes
click 提取选区重复值
values F1:G4
