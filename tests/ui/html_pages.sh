# Pages of the HTML view and link command tests.
dir=$1
printf '<html><body>allowed</body></html>' >"$dir/allowed.html"
printf '<html><body>open</body></html>' >"$dir/open.html"
