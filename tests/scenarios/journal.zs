# The change journal of the active workbook: each change counts once, a recalculation and a
# refused change count nothing.
book
put A1 2
put A2 =A1*3
# put writes cell by cell: two changes.
put B2:B3 12.5 8
book
# Under manual calculation A2 waits; going back to automatic recalculates it, which stores
# a result but is no change.
calculation manual
put A1 5
values A2
book saved
calculation automatic
values A2
book
# A tool's write to a protected sheet is refused: nothing changes.
protect Sheet1
book
select B2:B3
click Da
values B2:B3
book
# Another workbook keeps its own journal.
new
book
