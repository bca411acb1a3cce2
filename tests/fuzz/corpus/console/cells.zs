# Sheets, cells and the selection as the console shows them.
add worksheet Data
add chart Chart1
rename Data 数据
protect 数据 secret
sheets
activate Sheet1
put A1:C2 1 2.5 "two words" TRUE #N/A _
put A3 "'12.5"
put B3 "line\nbreak \"quoted\""
put C3 =A1*2
put D1 "12.5"
values A1:D3
print A1:C2
inspect A1:B1
inspect C3
format A1 0.00
inspect A1
select A1:B2,D4
selection
names
window 20 10
scroll 5 2
clock 2024-02-29 13:45
hide rows 2
hide columns B:C
inspect B2
unmerge A1
