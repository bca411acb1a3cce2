# The about dialog has one shared instance: a second click shows the same one, and once it
# has closed the next click starts from its designed state.
click frmAbouts
click 关于本工具(&About)
dialog
press CommandButton1
click frmAbouts
close
# No dialog is open any more: this line cannot be run, and the script stops here.
dialog
print A1
