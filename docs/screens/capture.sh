#!/usr/bin/env bash
# Captures the output streams behind the pictures of docs/screens/: runs
# citemakr in a scratch directory with the keys of each picture on a pipe
# and writes what it printed to DIR/NAME.ans. The end of the keys ends a
# run (exit code 255) with the screen as it was, which is the moment each
# picture shows.
#
# Usage: docs/screens/capture.sh CITEMAKR DIR [NAME...]   (default: every picture)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
citemakr=$(realpath "$1")
out=$(realpath "$2")
shift 2
only=("$@")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# capture NAME KEYS ARGS...: runs citemakr ARGS with KEYS (printf format)
# as its whole key input, in a fresh directory holding the example
# configuration and message, and writes DIR/NAME.ans.
capture() {
  local name=$1 keys=$2
  shift 2
  local dir="$scratch/$name"
  mkdir -p "$dir"
  cp "$root/examples/CITEMAKR.CFG" "$root/examples/message.txt" "$dir/"
  local status=0
  # shellcheck disable=SC2059  # the keys are a printf format on purpose
  (cd "$dir" && printf "$keys" | "$citemakr" "$@" >"$out/$name.ans") ||
    status=$?
  if [ "$status" -ne 255 ]; then
    echo "$name: citemakr ended with $status, not at the end of its keys" >&2
    return 1
  fi
}

wanted() {
  [ ${#only[@]} -eq 0 ] && return 0
  local n
  for n in "${only[@]}"; do [ "$n" = "$1" ] && return 0; done
  return 1
}

# shot NAME KEYS ARGS...: capture, when NAME is wanted. (Not "wanted &&
# capture": inside an && list bash would ignore a failing command in
# capture.)
shot() {
  if wanted "$1"; then capture "$@"; fi
}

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
