#!/usr/bin/env bash
# Makes the pictures of CiteMaker's screens in docs/screens/ from the real
# program: builds citemakr, captures its output for each picture
# (capture.sh writes docs/screens/NAME.ans) and renders what that output
# leaves on an 80x25 screen as NAME.png.
#
# The output stream is played on a model PC text screen first
# (screen-to-bin.py) and ansilove renders the resulting text-mode memory
# image: fed the stream directly, ansilove leaves the bars unfilled after
# ESC[K and cuts the picture below the last row written. screen-to-bin.py
# says more.
#
# Usage: docs/screens/make-screens.sh [NAME...]   (default: every picture)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build-pictures"

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v python3 >/dev/null || need+=(python3)
command -v ansilove >/dev/null || need+=(ansilove)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCITEMAKR_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target citemakr >/dev/null

"$here/capture.sh" "$build/citemakr" "$here" "$@"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for stream in "$here"/*.ans; do names+=("$(basename "$stream" .ans)"); done
fi
for name in "${names[@]}"; do
  python3 "$here/screen-to-bin.py" "$here/$name.ans" "$scratch/$name.bin"
  ansilove -q -t bin -c 80 -f 80x25 -o "$here/$name.png" "$scratch/$name.bin"
  echo "$name.png"
done
