#!/usr/bin/env bash
# Builds CiteMaker and runs it on the example message, as a BBS would:
# citemakr examples/message.txt QUOTE.TXT, in a scratch directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi
cmake -S "$root" -B "$root/build-example" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCITEMAKR_TESTS=OFF >/dev/null
cmake --build "$root/build-example" -j"$(nproc)" --target citemakr cp437term
work=$(mktemp -d)
cp "$root/examples/CITEMAKR.CFG" "$work/" 2>/dev/null || true
cd "$work"
status=0
if [ -x "$root/build-example/cp437term" ]; then
  "$root/build-example/cp437term" "$root/build-example/citemakr" "$root/examples/message.txt" QUOTE.TXT || status=$?
else
  "$root/build-example/citemakr" "$root/examples/message.txt" QUOTE.TXT || status=$?
fi
echo
echo "citemakr ended with exit code $status; its files are in $work"
