# After start-up Zestra's popup is the third menu of the worksheet menu bar, and the cell menu
# ends with the way back to the first sheet.
menu
