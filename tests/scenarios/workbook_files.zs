# Open a workbook file, look at it, change a cell and save it to a new file; the saved file
# opens again with the change, and the workbook is no longer dirty.
open ../fixtures/merged_links.xlsx
sheets
values A1:C2
inspect A1
book
put C2 "新"
book
save /tmp/zestra-scenario-workbook-files.xlsx
book
open /tmp/zestra-scenario-workbook-files.xlsx
values A1:C2
# A file that is not a workbook opens nothing.
open workbook_files.zs
