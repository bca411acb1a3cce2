# Disconnecting removes the popup and the cell-menu entry; connecting again (twice, the second
# time while connected) leaves exactly one of each.
disconnect
menu
connect
disconnect
connect
connect
menu
