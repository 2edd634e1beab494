# Pages of the advert pane, the banner and the exchange dialog tests.
dir=$1
mkdir -p "$dir/advert/window/31" "$dir/advert/banner/31" "$dir/Activity"
printf '<html><body>advert</body></html>' >"$dir/advert/window/31/qd.htm"
printf '<html><body>banner</body></html>' >"$dir/advert/banner/31/qd.htm"
printf '<html><body>mine</body></html>' >"$dir/mine.htm"
printf '<html><body>exchange</body></html>' >"$dir/Activity/Index"
