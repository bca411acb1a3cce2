# File directory: every file under a folder, in a new column of the active sheet. The clock is
# fixed, so the question reports no time spent.
clock 2024-03-01 09:00
put A1 "项目"
# The folder's own files come first, then each subfolder's; hidden entries are left out.
answer folder:file_directory.files yes
click 建立文件目录(&Contents)
values A1:B7
# A link opens the file: "#" in its address is percent-encoded.
inspect B2
# A second run takes the next column; answering No leaves plain paths.
answer folder:file_directory.files/sub no
click mulus
values C1:C3
# Something below row 1 in the next column: the tool refuses before asking for a folder.
put D4 "占用"
click mulus
put D4 _
# Cancel in the folder picker writes nothing; a folder without files keeps its header.
answer cancel
click mulus
answer folder:file_directory.files/only_hidden
click mulus
values D1:D2
