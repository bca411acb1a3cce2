# Amounts to uppercase: the worked examples in one column, a second area with a text, an
# empty cell and an error, then a selection whose first cell is a text, which is refused.
put B2:B12 0 10.5 1005.07 -3 100 0.5 0.05 10.05 -0.5 0.125 0.004
put B13:B14 "'12.5" "'0"
put D2:D5 123456789.12 "备注" _ #N/A
select B2:B14,D2:D5
click Da
values B2:B14
values D2:D5
inspect B2
put F2:F3 "金额" 5
select F2:F3
click Da
values F2:F3
