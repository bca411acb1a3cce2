# Interval insertion: a list of ten names in A1:A10 gets one blank row after every two.
put A1:A10 "张一" "张二" "张三" "张四" "张五" "张六" "张七" "张八" "张九" "张十"
put A11 "合计"
select A1:A10
click 隔N行插入M行(&Insert)
# The span comes from the selection: rows 1 to 10.
dialog
# Every box is checked as it is typed: 0 is out of range and the box goes back to 1.
set Text3 0
set Text3 2
set Text4 1
press Command1
print A1:A17
# Columns in a new workbook: two blank columns after each of B, C and D.
new
put A1:D1 1 2 3 4
select B1:D1
# The dialog opens in row wording: the selection is one row high, so the proposed end row 1
# is out of range and goes back to 2. Switching to columns proposes columns 2 to 4.
click InsertRows
press B
dialog
set Text3 1
set Text4 2
# A span of one column is refused and the dialog stays open.
set Text2 2
press Command1
set Text2 4
press Command1
values A1:J1
