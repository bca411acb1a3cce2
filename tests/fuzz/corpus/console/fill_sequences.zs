# The surname and letter lists: one message, no cell touched, and the fill handle knows them.
put A1 "赵"
click 生成百家姓与字母序列(S&pace)
values A1:B2
fill A1 A1:A4
put B1 "南宫"
fill B1 B1:B3
put C1 "Y"
fill C1 C1:C5
put D1 "IU"
fill D1 D1:D3
values A1:D5
# A second run adds nothing new and says the same.
click 序列
lists
