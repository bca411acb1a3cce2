# The merge that keeps every value: B2:C3 looks like one merged, centred cell with continuous
# borders, the workbook keeps its sheets, and unmerging shows every value again.
add worksheet Data
activate Sheet1
put B2:C3 1 "two" _ =B2*4
select B2:C3
click 可还原的合并居中
sheets
selection
inspect B2
borders B2:C3
unmerge B2:C3
values B2:C3
# A protected sheet is refused.
protect Sheet1
click 可还原的合并居中
