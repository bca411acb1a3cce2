# The conditional cell locator on a small score sheet.
put A1:C4 "姓名" "语文" "数学" "王小明" 58 92 "李四" 75 "缺考" "王五" 88 #N/A
click 区域定位工具(&Loction)
dialog
# The scores above 60 in the used range; the error value is skipped. The dialog closes.
set ComboBox1 >
set TextBox1 60
press CommandButton1
selection
# Every name beginning with 王: a text pattern.
click Dingweis
set TextBox1 王*
press CommandButton1
selection
# A text cannot be compared with "less than".
click Dingweis
set ComboBox1 <
set TextBox1 王*
press CommandButton1
# The second page: scores from 75 to 92, both bounds included, within the selected scores.
# The dialog stays open for the next search.
select B2:C4
set MultiPage1 1
set TextBox2 75
set TextBox3 92
press OptionButton1
set ComboBox3 选择区域
press CommandButton2
selection
# Outside the range instead: the bounds count on both sides; the text 缺考 is no number and
# is never found.
select B2:C4
press OptionButton2
press CommandButton2
selection
# Bounds the wrong way round, and then nothing to find: the selection stays as it was.
select B2:C4
set TextBox2 92
set TextBox3 75
press CommandButton2
set TextBox2 100
set TextBox3 200
press OptionButton1
press CommandButton2
selection
close
