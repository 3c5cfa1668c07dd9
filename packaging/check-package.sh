#!/usr/bin/env bash
# Builds the Debian package of a configured and built build directory in a
# scratch directory and checks it. Usage:
#   packaging/check-package.sh BUILD lintian   lintian -EviIL +pedantic reports
#                                               nothing (exit 77, skipped, when
#                                               lintian is not installed)
#   packaging/check-package.sh BUILD links     every relative link of the
#                                               installed documents names an
#                                               installed file
#   packaging/check-package.sh BUILD config    the example configuration is
#                                               /etc/citemakr/CITEMAKR.CFG, a
#                                               conffile, and the installed
#                                               citemakr-reply names its folder
set -euo pipefail
build=$(realpath "$1")
check=$2
if [ "$check" = lintian ] && ! command -v lintian >/dev/null; then
  echo "lintian is not installed: skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=("$work"/*.deb)

case $check in
  lintian)
    # Tags come on standard output; an exit code other than 0 is lintian
    # failing to run (--fail-on none), not a tag.
    report=$(lintian --fail-on none -EviIL +pedantic "${deb[0]}" 2>"$work/lintian.log") ||
      { cat "$work/lintian.log"; exit 1; }
    if [ -n "$report" ]; then
      printf '%s\n' "$report"
      exit 1
    fi
    echo "lintian: nothing to report on $(basename "${deb[0]}")"
    ;;
  links)
    dpkg-deb -x "${deb[0]}" "$work/root"
    status=0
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
    [ $status -eq 0 ] && echo "every link of the installed documents resolves"
    exit $status
    ;;
  config)
    dpkg-deb -x "${deb[0]}" "$work/root"
    dpkg-deb -e "${deb[0]}" "$work/control"
    status=0
    cmp -s "$work/root/etc/citemakr/CITEMAKR.CFG" "$(dirname "$0")/../examples/CITEMAKR.CFG" ||
      { echo "/etc/citemakr/CITEMAKR.CFG is not the example"; status=1; }
    grep -qx /etc/citemakr/CITEMAKR.CFG "$work/control/conffiles" 2>/dev/null ||
      { echo "/etc/citemakr/CITEMAKR.CFG is no conffile"; status=1; }
    grep -qx "configFolder='/etc/citemakr'" "$work/root/usr/bin/citemakr-reply" ||
      { echo "the installed citemakr-reply does not name /etc/citemakr"; status=1; }
    [ $status -eq 0 ] && echo "the shared configuration is installed, a conffile, and named by the wrapper"
    exit $status
    ;;
  *)
    echo "unknown check: $check" >&2
    exit 2
    ;;
esac
