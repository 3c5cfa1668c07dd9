#!/usr/bin/env bash
# Builds CiteMaker and runs it on the example message as a BBS would, in a
# scratch directory: the quoter (citemakr examples/message.txt QUOTE.TXT),
# then the quote it wrote, then check mode on it (citemakr QUOTE.TXT /C).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/common.sh
. "$root/scripts/common.sh"
install_missing scripts/run-example.sh "${build_packages[@]}"
configure_and_build() {
  cmake --log-level=WARNING -S "$root" -B "$root/build-example" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCITEMAKR_TESTS=OFF &&
    cmake --build "$root/build-example" -j"$(nproc)" --target citemakr cp437term
}
run_quietly "Building citemakr and cp437term in build-example/" configure_and_build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/CITEMAKR.CFG" "$work/" 2>/dev/null || true
cd "$work"
term=()
[ -x "$root/build-example/cp437term" ] && term=("$root/build-example/cp437term")
citemakr="$root/build-example/citemakr"

status=0
"${term[@]}" "$citemakr" "$root/examples/message.txt" QUOTE.TXT || status=$?
# The report on a clear screen, not under the menu the run left.
if [ -t 1 ]; then printf '\033[0m\033[H\033[2J'; else echo; fi
if [ ! -f QUOTE.TXT ]; then
  echo "citemakr ended with exit code $status and wrote no quote."
  exit 0
fi

echo "1. The quoter ended with exit code $status and wrote QUOTE.TXT, the message"
echo "   re-flowed to 64 columns in the frame you picked, for the BBS's editor."
echo "   Shown as a BBS shows it: each color code (byte 3 and a digit) as the"
echo "   color it stands for, the one Preview and the color setup show:"
echo
# Digits 1 to 7 as the screens draw them (0 is the normal color); any
# other code byte is left as it stands, as the BBS would.
perl -pe 'BEGIN { %c = (0 => "0", 1 => "0;1;36", 2 => "0;1;33", 3 => "0;35",
                         4 => "0;1;37;44", 5 => "0;32", 6 => "0;1;5;31", 7 => "0;1;34") }
          s/\x03([0-7])/\e[$c{$1}m/g' QUOTE.TXT | iconv -f CP437 -t UTF-8 | sed 's/\r$//'
printf '\033[0m\n' 
# After the editor the BBS runs check mode in the same directory. The
# caller changed nothing here, as when a reply is abandoned.
status=0
"$citemakr" QUOTE.TXT /C || status=$?
if [ -f QUOTE.TXT ]; then
  echo "2. Check mode (citemakr QUOTE.TXT /C, exit code $status) kept QUOTE.TXT:"
  echo "   it was changed after the quoter wrote it."
else
  echo "2. Check mode (citemakr QUOTE.TXT /C, exit code $status) found QUOTE.TXT"
  echo "   as the quoter wrote it, by the CRC-32 kept in QUOTES.CRC, and deleted"
  echo "   it: an untouched quote is an abandoned reply."
fi
