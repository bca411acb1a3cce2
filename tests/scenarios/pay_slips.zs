# Pay slips back into a plain table. Three slips of two header rows each: headers in rows 1-2,
# 5-6 and 9-10, the data rows 3, 7 and 11, the separators 4, 8 and 12.
put A1:C12 "姓名" "基本工资" "奖金" "元" "元" "元" "张三" 3000 500 _ _ _ "姓名" "基本工资" "奖金" "元" "元" "元" "李四" 3200 600 _ _ _ "姓名" "基本工资" "奖金" "元" "元" "元" "王五" 2800 450 _ _ _
# A wrong answer gets the retry question; declining it leaves everything as it was.
answer "两行" no
click 删除工资条(&Del)
print A1:C4
# Asked again after a wrong answer, 2 is taken: rows 4-6 and 8-10 go in one deletion.
answer "-2" yes "2"
click delgong
print A1:C6
selection
# A sheet with a single slip: the row after it lies below the data of column B, so nothing
# goes, not even the note written there.
new
put A1:B4 "姓名" "工资" "元" "元" "张三" 3000 "备注：五月" _
answer "2"
click delgong
print A1:B4
