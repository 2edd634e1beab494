#!/bin/sh
# The pages of the end-to-end rows' web server: the prize exchange's page.
#   e2e_pages.sh DIR
set -eu
mkdir -p "$1/Activity"
printf '<html><body>兑换</body></html>\n' >"$1/Activity/Index"
