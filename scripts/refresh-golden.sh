#!/usr/bin/env bash
# Writes the golden files again from the built program, for when an issue
# asks for new bytes: every reference quote of tests/data/quote/golden.list
# (the message as MSG, keys "y" and the style key on a pipe, the listed
# CITEMAKR.CFG if any), and the screen captures of tests/data/screens that
# the screens' unit tests compare with. Then shows what changed: read every
# difference before you commit it. The README's pictures have their own
# script, docs/screens/make-screens.sh.
# Usage: scripts/refresh-golden.sh [build-dir]   (default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCITEMAKR_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target citemakr screens_tests
data="$root/tests/data/quote"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

while read -r message style expected configuration; do
  case $message in '' | '#'*) continue ;; esac
  rm -rf "$work/run" && mkdir "$work/run"
  cp "$data/$message" "$work/run/MSG"
  [ -n "${configuration:-}" ] && cp "$data/$configuration" "$work/run/CITEMAKR.CFG"
  status=0
  (cd "$work/run" && printf 'y%s' "$style" | "$build/citemakr" MSG QUOTE >/dev/null) || status=$?
  if [ "$status" -ne 0 ] || [ ! -f "$work/run/QUOTE" ]; then
    echo "refresh-golden: $message style $style ended with $status and no quote" >&2
    exit 1
  fi
  cp "$work/run/QUOTE" "$data/$expected"
done <"$data/golden.list"

# The screens' tests write what they captured over their golden file.
CITEMAKR_REFRESH_GOLDEN=1 CITEMAKR_DATA="$root/tests/data" "$build/src/screens/screens_tests" \
  --gtest_brief=1 >/dev/null || true
git -C "$root" status --short -- tests/data
