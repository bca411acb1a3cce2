# The complement of the selection within the used range A1:D10.
put A1:D10 1
select B2:C3
click 反向选择(&Opposite)
selection
# Several areas, and a selection lying outside the used range.
select A1:A10,C1:C10
click fanxiangs
selection
select F20
click fanxiangs
selection
# A selection covering the whole used range has no complement: it stays, and no sheet is added.
select A1:E12
click fanxiangs
selection
sheets
# A protected sheet is refused.
protect Sheet1
select B2
click fanxiangs
selection
