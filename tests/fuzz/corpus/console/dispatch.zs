# Entries are clicked by caption or by action key; keys are exact.
click 工作表目录(con&Tents)
click mulus
# The divider has no key and starts nothing.
click _______________分割线____________________
# The eight planned entries name themselves.
click 根据工资计算钞票面额张数(&Money)
click 合并工作簿(表)(&Merge)
click 返回首页(&Return)
