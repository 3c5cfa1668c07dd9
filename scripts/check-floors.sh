#!/usr/bin/env bash
# The floors of the README's layout table, held to the code: a source under
# src/ includes only headers of its own folder or of folders on lower
# floors. A folder is its longest row in the table (src/quote/window/, not
# src/quote/), so the floors inside the quote library are held as well. A
# unit test (*_test.cpp) of the quote library may include any of its
# folders: it quotes whole messages through the job, as the driver does.
# Usage: scripts/check-floors.sh [SOURCE-TREE]   (exit 1 on a wrong arrow)
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
# "floor folder" pairs from the rows "| 4.1 | `src/quote/window/` | ...".
floors=$(sed -n 's/^| *\([0-9][0-9.]*\) *| *`src\/\([a-z0-9_/]*\)\/` *|.*/\1 \2/p' README.md)
[ -n "$floors" ] || { echo "check-floors: no src/ rows in README.md's layout table" >&2; exit 1; }
find src -type f \( -name "*.h" -o -name "*.cpp" \) | sort | awk -v floors="$floors" '
  BEGIN {
    n = split(floors, f, "\n")
    for (i = 1; i <= n; i++) { split(f[i], p, " "); floor[p[2]] = p[1] + 0 }
  }
  # The longest folder of the table that holds path, "" for none.
  function folderOf(path,   best, dir) {
    best = ""
    for (dir in floor) if (index(path, dir "/") == 1 && length(dir) > length(best)) best = dir
    return best
  }
  {
    file = $0; sub(/^src\//, "", file)
    from = folderOf(file)
    if (from == "") { printf "%s: its folder has no row in the layout table\n", $0; bad = 1; next }
    test = (file ~ /_test\.cpp$/) && index(from, "quote/") == 1
    while ((getline line < $0) > 0) {
      if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
      target = line; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      to = folderOf(target)
      if (to == "" || to == from) continue
      if (test && index(to, "quote/") == 1) continue
      if (floor[to] >= floor[from]) {
        printf "src/%s: includes %s, on floor %s, from floor %s (src/%s/)\n", file, target, floor[to], floor[from], from
        bad = 1
      }
    }
    close($0)
  }
  END { exit bad }
' || { echo "check-floors: an include runs up, sideways or from a folder off the table (README.md, Layout)" >&2; exit 1; }
