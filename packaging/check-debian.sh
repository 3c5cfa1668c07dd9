#!/usr/bin/env bash
# Builds the Debian source and binary packages twice from a copy of this
# tree, in two folders with another umask and time zone each, the first
# running the tests and the second with DEB_BUILD_OPTIONS=nocheck, and
# checks them: the changelog's version is the project's, lintian reports
# nothing, the two builds are byte-identical, every
# relative link of the installed documents resolves, and the package's own
# smoke test passes on the unpacked programs; the shared configuration is
# the example, a conffile, and the one the installed wrapper names. Usage: packaging/check-debian.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || { echo "check-debian: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree as committed, with its uncommitted changes and new files; never
# build folders or other untracked files.
copy_tree() {
  mkdir -p "$1/citemakr"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar --null -T - -cf -) | tar -C "$1/citemakr" -xf -
}

"$root/packaging/check-version.sh"

build() { # folder umask zone DEB_BUILD_OPTIONS
  copy_tree "$1"
  (cd "$1/citemakr" && umask "$2" && TZ=$3 DEB_BUILD_OPTIONS=$4 dpkg-buildpackage -us -uc -j"$(nproc)" \
     >"$1/build.log" 2>&1) || { tail -n 60 "$1/build.log"; exit 1; }
}
# Both at once: the second compiles only the programs, and its steps on one
# CPU (the source tarball, configure, debhelper, dpkg-deb) fill the first
# one's gaps.
build "$work/a" 022 UTC "" &
first=$!
build "$work/b" 077 Pacific/Kiritimati nocheck &
second=$!
wait "$first" || { wait "$second" || true; exit 1; }
wait "$second" || exit 1
grep -E '^(100% tests passed|[0-9]+% tests passed)' "$work/a/build.log" ||
  { echo "the package build with its tests ran no tests"; exit 1; }

status=0
# debian/copyright carries LICENSE's text, indented, a lone dot for a blank line.
if ! diff <(sed -n '5,$p' "$root/LICENSE" | sed -e 's/^$/./' -e 's/^/ /') \
          <(sed -n '/^License: Expat$/,$p' "$root/debian/copyright" | tail -n +2) >/dev/null; then
  echo "debian/copyright does not carry LICENSE's text"
  status=1
fi
cd "$work/a"
report=$(lintian --fail-on none -EviIL +pedantic ./*.dsc ./*.changes ./*.deb 2>"$work/lintian.log") ||
  { cat "$work/lintian.log"; exit 1; }
if [ -n "$report" ]; then
  printf 'lintian:\n%s\n' "$report"
  status=1
else
  echo "lintian: nothing to report"
fi

for deb in ./*.deb; do
  if cmp -s "$deb" "$work/b/$deb"; then
    echo "reproducible: $deb"
  else
    echo "not reproducible: $deb differs between the two builds"
    status=1
  fi
done

deb=(./citemakr_*_"$(dpkg --print-architecture)".deb)
# The shared configuration is the sysop's: an upgrade must keep it.
if ! dpkg-deb -I "${deb[0]}" conffiles 2>/dev/null | grep -qx /etc/citemakr/CITEMAKR.CFG; then
  echo "/etc/citemakr/CITEMAKR.CFG is not a conffile of the package"
  status=1
fi
dpkg-deb -x "${deb[0]}" "$work/root"
cmp -s "$work/root/etc/citemakr/CITEMAKR.CFG" "$root/examples/CITEMAKR.CFG" ||
  { echo "/etc/citemakr/CITEMAKR.CFG is not the example"; status=1; }
grep -qx "configFolder='/etc/citemakr'" "$work/root/usr/bin/citemakr-reply" ||
  { echo "the installed citemakr-reply does not name /etc/citemakr"; status=1; }
while IFS= read -r doc; do
  dir=$(dirname "$doc")
  # Markdown links and pictures: ](target), without a scheme or an anchor.
  while IFS= read -r target; do
    case $target in *://* | mailto:* | '#'*) continue ;; esac
    target=${target%%#*}
    if [ ! -e "$dir/$target" ]; then
      echo "${doc#"$work/root"} links to $target, which is not installed"
      status=1
    fi
  done < <(grep -o '](\([^)]*\))' "$doc" | sed 's/^](\(.*\))$/\1/')
done < <(find "$work/root" -name '*.md')

mkdir "$work/smoke"
if PATH="$work/root/usr/bin:$PATH" AUTOPKGTEST_TMP="$work/smoke" \
     "$root/debian/tests/smoke"; then :; else status=1; fi
exit $status
