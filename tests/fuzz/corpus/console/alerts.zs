# Deleting a sheet that holds data asks first: No keeps it, Yes (OK) deletes it; with no
# queued answer the box takes its default and says so.
add worksheet Temp
put A1 1
answer cancel
delete sheet Temp
sheets
delete sheet Temp
sheets
