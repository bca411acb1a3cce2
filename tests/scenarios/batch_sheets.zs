# Batch sheets: the dialog makes a run of sheets right next to the active one, here X with a
# chart sheet in front of it.
add worksheet X
add chart Chart1
add worksheet B
rename Sheet1 A
activate Chart1
activate X
put A1:A3 "Jan" "Feb" "Mar"
put B1 100
click 批量新建或复制工作表(&NewSheet)
dialog
# Moving onto the button shows its hover picture, moving off onto the form hides it again.
hover Image1
hover NEWSHTSS
hover Image1
# A count must be a whole number from 1 to 255: the dialog is hidden, not closed.
set TextBox1 2.5
press Image2
click newshts
set SpinButton1 3
set OptionButton6 TRUE
dialog
press Image2
sheets
selection
# Copies named from the cells, before X: each copy keeps its data but not the name cells.
select A1:A3
click newshts
set OptionButton6 TRUE
set OptionButton3 TRUE
set OptionButton1 TRUE
dialog
hover Image1
press Image2
sheets
activate Feb
values A1:B1
activate X
values A1:B1
# An empty cell in the range refuses the whole range; Cancel ends quietly.
put A2 _
click newshts
set OptionButton3 TRUE
hover Image1
press Image2
click newshts
set OptionButton3 TRUE
hover Image1
answer cancel
press Image2
sheets
