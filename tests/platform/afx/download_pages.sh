# Pages of the download tests: a body of every byte value (zeros, CR LF) whose length
# is no multiple of the 1023-byte pieces the callers read, and a text of lines.
dir=$1
/usr/bin/python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 7 + 3) % 256 for i in range(5000)))" >"$dir/body.bin"
printf '<notify>first line\r\nsecond line\r\n\r\nlast line without end' >"$dir/notice.txt"
