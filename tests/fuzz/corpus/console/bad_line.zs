# A line that cannot be run stops the script with its line number; what ran before stays.
put A1 1
print A1
put A0 2
print A1
