# Batch protection: the list shows every sheet, ticked where the sheet is protected. No password
# ever shows: the prompts print neither their default entry nor the answer.
add worksheet B
add chart C
rename Sheet1 A
protect B old
click 批量加解密(&Password)
dialog
# Ticking A and C and protecting them: the dialog closes without a message.
set ListBox1[0] TRUE
set ListBox1[2] TRUE
set ListBox1[1] FALSE
answer "s3cret"
press CommandButton3
sheets
# Cancel on the password prompt leaves everything as it was and the dialog open.
click mimas
press CommandButton1
answer cancel
press CommandButton4
dialog
# Unprotecting all three with the password of A and C: B refuses it and stays protected.
answer "s3cret"
press CommandButton4
sheets
