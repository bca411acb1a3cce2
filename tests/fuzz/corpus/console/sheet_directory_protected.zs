# A directory sheet that its owner protected cannot be rewritten: the tool says so and the
# workbook stays as it was, the new sheet still missing from the listing.
click mulu
add worksheet 新表
protect 工作表目录 secret
activate 新表
click mulu
sheets
selection
activate 工作表目录
print D1:E3
