#!/usr/bin/env bash
# Makes the pictures of CiteMaker's screens in docs/screens/ from the real
# program: builds citemakr, runs it in a scratch directory with the keys of
# each picture on a pipe, and renders what its output leaves on an 80x25
# screen. The end of the keys ends a run (exit code 255) with the screen as
# it was, which is the moment each picture shows.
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
citemakr="$build/citemakr"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# picture NAME KEYS ARGS...: runs citemakr ARGS with KEYS (printf format)
# as its whole key input, in a fresh directory holding the example
# configuration, and writes docs/screens/NAME.png.
picture() {
  local name=$1 keys=$2
  shift 2
  local dir="$scratch/$name"
  mkdir -p "$dir"
  cp "$root/examples/CITEMAKR.CFG" "$root/examples/message.txt" "$dir/"
  local status=0
  # shellcheck disable=SC2059  # the keys are a printf format on purpose
  (cd "$dir" && printf "$keys" | "$citemakr" "$@" >"$dir/screen.ans") ||
    status=$?
  if [ "$status" -ne 255 ]; then
    echo "$name: citemakr ended with $status, not at the end of its keys" >&2
    return 1
  fi
  python3 "$here/screen-to-bin.py" "$dir/screen.ans" "$dir/screen.bin"
  ansilove -q -t bin -c 80 -f 80x25 -o "$here/$name.png" "$dir/screen.bin"
  echo "$name.png"
}

wanted() {
  [ ${#only[@]} -eq 0 ] && return 0
  local n
  for n in "${only[@]}"; do [ "$n" = "$1" ] && return 0; done
  return 1
}

# shot NAME KEYS ARGS...: picture, when NAME is wanted. (Not "wanted &&
# picture": inside an && list bash would ignore a failing command in
# picture.)
shot() {
  if wanted "$1"; then picture "$@"; fi
}

only=("$@")
quote=(message.txt QUOTE.TXT)

shot question "" "${quote[@]}"
shot menu "y" "${quote[@]}"
shot information "yI" "${quote[@]}"
shot help "yH" "${quote[@]}"
shot select-lines "yS" "${quote[@]}"
for style in 1 2 3 4 5 6 7 8 A B; do
  shot "preview-${style,,}" "yP$style" "${quote[@]}"
done
# The setup screen after one press of 1: the header sample steps from the
# example's 3 (magenta) to 4, white on blue.
shot setup "1" /S
