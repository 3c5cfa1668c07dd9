#!/usr/bin/env bash
# Builds CiteMaker in release mode with the benchmarks, then measures the
# whole program on generated messages (quote run and check mode, beside
# the floor program, cat, cp, fmt -w 64 and cksum on the same files) and runs the micro
# benchmarks of the re-flow and the fingerprint.
#
#   bench/run.sh [--runs N] [--no-micro]
#
# Inputs are generated with fixed seeds into a scratch directory that is
# removed afterwards. The build goes to build-bench/ at the top of the tree
# (CITEMAKR_BENCH_BUILD overrides it).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CITEMAKR_BENCH_BUILD:-$root/build-bench}
runs=11
micro=1
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --no-micro) micro=0; shift ;;
    *) echo "usage: bench/run.sh [--runs N] [--no-micro]" >&2; exit 1 ;;
  esac
done

# Debian packages this needs: the toolchain, Google Benchmark, and
# coreutils and par for the yardsticks (cat, fmt, cksum, par).
missing=()
for package in cmake g++ make libbenchmark-dev coreutils util-linux par; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "installing ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCITEMAKR_BENCH=ON -DCITEMAKR_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target citemakr program_bench floor_copy static_launcher reflow_bench fingerprint_bench >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/citemakr-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

echo "machine: $(nproc) CPUs, $(lscpu | sed -n 's/^Model name: *//p'), $(free -g | awk '/^Mem:/ {print $2}') GiB memory"
echo "citemakr: $(git -C "$root" log -1 --format='%h %s' 2>/dev/null || echo 'not a git tree')"
"$build/bench/program_bench" "$build/citemakr" "$scratch" "$runs" "$build/bench/floor_copy" \
  "$build/bench/static_launcher"

if [[ $micro -eq 1 ]]; then
  echo
  echo "micro benchmarks"
  "$build/bench/reflow_bench" --benchmark_min_time=0.5
  "$build/bench/fingerprint_bench" --benchmark_min_time=0.5
fi
