# Pages of the HTML view tests.
dir=$1
printf '<html><body>allowed</body></html>' >"$dir/allowed.html"
printf '<html><body>blocked</body></html>' >"$dir/blocked.html"
printf '<html><body>posted</body></html>' >"$dir/posted.html"
