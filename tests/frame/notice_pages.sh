# Notice files of the frame's download tests: the client's set (7 a notice, 8 its
# tag in capitals, 9 an error page, 10 shorter than the tag, 11 longer than a
# notice may be), and 13 an empty file.
here=$(dirname "$0")
sh "$here/../client/notice_pages.sh" "$1"
: >"$1/notify/game/13.txt"
