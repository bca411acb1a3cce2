# Zestra's demo: the menu the add-in adds, and what its entries do today.
# Run it with: build/apps/console/zestra examples/demo.zs
menu
# A small table to work on.
put A1:B4 "品名" "金额" "办公用品" 1234.5 "差旅" 860 "押金" 100000
print A1:B4
# Amounts to Chinese uppercase numerals, and back.
select B2:B4
click 小写转大写(&Apitalization)
print A1:B4
click 大写转小写(&Lowercase)
values B2:B4
# A directory sheet with a link to every sheet; the cell menu leads back to it.
add worksheet 数据
click 工作表目录(con&Tents)
sheets
print D1:E3
activate 数据
click 返回首页(&Return)
selection
# Surnames and column letters for the fill handle.
click 生成百家姓与字母序列(S&pace)
activate Sheet1
put D1 "赵"
fill D1 D1:D6
put E1 "Y"
fill E1 E1:E6
print D1:E6
# A perpetual calendar for a fixed day; typing another date into the title follows it.
clock 2026-12-22
select G2
click 生成千年日历(&Calendar)
print G2:M9
put G2 "2027-2-1"
print G4:M9
# Repeated names in a column: marked, then cleared, the first of each kept.
new
put A1:A6 "张三" "李四" "张三" "王五" "李四" "张三"
select A1:A6
click 标示重复值(&Identify)
select A1:A6
click 清除列中重复值(C&lear)
print A1:A6
# The distinct values of a block, one column from its first cell.
put C1:D3 "红" "蓝" "绿" "红" "蓝" "黄"
select C1:D3
answer yes
click 提取选区唯一值(&Only)
print C1:C4
# Everything of the used range that the selection leaves out.
select A1:A3
click 反向选择(&Opposite)
selection
# One row inserted after every two, driven through its dialog.
put F1:F4 1 2 3 4
select F1:F4
click 隔N行插入M行(&Insert)
set Text3 2
set Text4 1
press Command1
print F1:F6
# Cells that compare with a number, gathered into one selection.
put H1:H5 10 60 35 80 51
select H1:H5
click 区域定位工具(&Loction)
set ComboBox1 ">"
set TextBox1 50
press CommandButton1
selection
# Tools still being built answer with a message that says so.
click 生成工资条(&Wages)
# The about dialog: one shared instance, closed with its button.
click 关于本工具(&About)
dialog
press CommandButton1
