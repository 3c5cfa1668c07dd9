#!/usr/bin/env bash
# Lays out every C++ source of the tree by .clang-format (Debian 12's
# clang-format 14). --check changes nothing and fails, naming each place,
# when a source is not laid out so; CI runs it.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null ||
  { echo "format: clang-format is not installed (apt-get install clang-format)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
