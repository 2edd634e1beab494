# Notice files of the notice download tests: 7 a notice; 8 its tag in capitals;
# 9 an error page; 10 shorter than the tag; 11 a notice too long to be one.
# 12 is missing.
game=$1/notify/game
mkdir -p "$game"
printf '<notify>first line\r\n<font color=red>second</font>\r\n' >"$game/7.txt"
printf '<NOTIFY>in capitals' >"$game/8.txt"
printf '<html><body>Not here</body></html>' >"$game/9.txt"
printf '<noti' >"$game/10.txt"
/usr/bin/python3 -c "import sys; sys.stdout.write('<notify>' + 'x' * 70000)" >"$game/11.txt"
