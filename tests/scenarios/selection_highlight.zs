# The selection highlight and its options dialog "背景选项". A window of 5 rows by 4 columns
# keeps the bands short. The person has a conditional format of their own on B2:C3.
window 5 4
put A1:D5 1
condition B2:C3 "=A1>0" 6
# Switched off, a selection change paints nothing.
select B2
conditions
# The dialog opens with its designed choices: 行 and 靛蓝.
click 选区背景着色(&BackDrop)
dialog
# 行与列 in 茶色. "启用" stores both and closes; nothing is painted until the selection moves.
press HL
press OptionButton4
press CommandButton1
conditions
# Now each selection paints the visible part of its column and its row, crossing once at the
# selection, and remembers the bands as three hidden names.
select B2
conditions
names
select C4
conditions
# Whole columns and rows are not highlighted: the last highlight stays.
select D:D
conditions
# Scrolling alone moves nothing; the next selection paints over the new visible area.
scroll 11 3
select D12
conditions
names
# Opened again, the dialog shows what is stored: 行与列 and 茶色. 选区 in 鲜绿 paints only
# the selection.
click Beijings
dialog
press XQ
press OptionButton5
press CommandButton1
select B13:C14
conditions
# "禁用" clears the highlight and its names and forgets the settings; the person's own
# condition stays, and selection changes paint nothing any more.
click Beijings
press CommandButton2
conditions
names
select A1
conditions
click Beijings
dialog
close
