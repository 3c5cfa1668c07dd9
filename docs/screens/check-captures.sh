#!/usr/bin/env bash
# Fails when the committed streams docs/screens/*.ans are not what CITEMAKR
# prints now: a changed screen must come with fresh captures (and
# pictures: docs/screens/make-screens.sh makes both).
# Usage: docs/screens/check-captures.sh CITEMAKR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$here/capture.sh" "$1" "$fresh"

status=0
for stream in "$fresh"/*.ans; do
  name=$(basename "$stream")
  if [ ! -f "$here/$name" ]; then
    echo "$name: captured but not committed"
    status=1
  elif ! cmp -s "$stream" "$here/$name"; then
    echo "$name: differs from the committed capture ($(cmp "$stream" "$here/$name" 2>&1 | sed 's/^[^ ]* [^ ]* //'))"
    status=1
  fi
done
for committed in "$here"/*.ans; do
  [ -f "$fresh/$(basename "$committed")" ] || { echo "$(basename "$committed"): committed but no longer captured"; status=1; }
done
[ $status -eq 0 ] && echo "every committed capture is current"
[ $status -eq 0 ] || echo "docs/screens/make-screens.sh captures the screens again and renders their pictures"
exit $status
