#!/usr/bin/env bash
# Fails when a picture docs/screens/NAME.png is not what its committed
# capture NAME.ans renders to (make-screens.sh renders both alike). Exit 77,
# skipped, without ansilove or python3: the pictures depend on the renderer.
# Usage: docs/screens/check-pictures.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in ansilove python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT

status=0
for stream in "$here"/*.ans; do
  name=$(basename "$stream" .ans)
  python3 "$here/screen-to-bin.py" "$stream" "$fresh/$name.bin"
  ansilove -q -t bin -c 80 -f 80x25 -o "$fresh/$name.png" "$fresh/$name.bin"
  if ! cmp -s "$fresh/$name.png" "$here/$name.png"; then
    echo "$name.png is not the picture of $name.ans"
    status=1
  fi
done
for picture in "$here"/*.png; do
  [ -f "${picture%.png}.ans" ] || { echo "$(basename "$picture") has no capture"; status=1; }
done
[ $status -eq 0 ] && echo "every picture shows its committed capture"
[ $status -eq 0 ] || echo "docs/screens/make-screens.sh renders the pictures again"
exit $status
