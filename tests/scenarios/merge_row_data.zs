# Merging a range's data: two rows of three joined with "-" inside a row and a line feed between
# rows, the number shown with a thousands separator joined as its value, the empty cell keeping
# its separators. The result is one merged, centred text cell.
put A1:C2 1234.5 "b" "c" "d" _ "f"
format A1 "#,##0.00"
select A1:C2
answer "-"
click 合并同行数据
values A1
inspect A1
# Cancel on the separator changes nothing; an error value is refused and named.
put E1:F1 "x" "y"
select E1:F1
answer cancel
click 合并同行数据
values E1:F1
put F1 #N/A
click 合并同行数据
inspect E1
