# The worksheet directory: built in front of every sheet, rebuilt in place, and the way back.
add worksheet 2009
add worksheet "It's"
add chart Chart1
click 工作表目录(con&Tents)
sheets
selection
inspect D1:E5
inspect IV65536
# A sheet goes; the rebuild drops its row.
delete sheet Chart1
activate Sheet1
click mulu
sheets
values D1:E5
# A right click anywhere leads back to the front.
activate 2009
click 返回首页(&Return)
selection
