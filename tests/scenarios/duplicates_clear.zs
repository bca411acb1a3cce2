# Clearing repeated values in a column: names in either case, a number typed as a text, a
# pattern and an ID number that differs only in its last digit. The first occurrence of each
# value stays, the formula keeps its formula, and the whole column covers only the used rows.
put A1 "姓名"
put A2:A11 "Li Lei" "li lei" "'12" 12 "a*" "abc" "'110105194912310021" "'110105194912310022" "Li Lei" =2*7
put C12 "beside"
select A:A
click 清除列中重复值
values A1:A11
inspect A11
selection
# One cell, or more than one column, is refused.
select A2
click 清除列中重复值
select A1:B5
click 清除列中重复值
