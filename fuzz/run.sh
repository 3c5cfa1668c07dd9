#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, own build directory) and runs each
# for the given seconds, all at once, on a scratch copy of its seeds and kept
# regression inputs; nothing new is written into the repository. Any crash,
# sanitizer report, leak or time-out fails the run; the inputs that caused
# it are left in <build>/fuzz-artifacts/<target>/.
# Usage: fuzz/run.sh [seconds] [target...]
#   CITEMAKR_FUZZ_BUILD  build directory (default build-fuzz)
#   CITEMAKR_FUZZ_ARGS   more libFuzzer options, e.g. "-workers=4 -jobs=4"
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(quote_fuzz config_fuzz record_fuzz settings_fuzz options_fuzz utf8_fuzz log_fuzz)
build=$(realpath -m "${CITEMAKR_FUZZ_BUILD:-build-fuzz}")

need=()
command -v clang++ >/dev/null || need+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCITEMAKR_FUZZ=ON -DCITEMAKR_TESTS=OFF -DCITEMAKR_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for target in "${targets[@]}"; do
  corpus="$work/$target/corpus"
  artifacts="$build/fuzz-artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  cp tests/data/fuzz/"$target"/* "$corpus"/
  if [ -d tests/data/fuzz/regressions/"$target" ]; then
    cp tests/data/fuzz/regressions/"$target"/* "$corpus"/ 2>/dev/null || true
  fi
  # shellcheck disable=SC2086
  (cd "$work/$target" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" ${CITEMAKR_FUZZ_ARGS:-} "$corpus" >"$work/$target.log" 2>&1) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$target: $(grep -m1 -E 'stat::number_of_executed_units' "$work/$target.log" || echo done)"
  else
    status=1
    echo "$target: FAILED, inputs in $build/fuzz-artifacts/$target/"
    # With -jobs the reports are in the workers' logs.
    tail -n 60 "$work/$target.log" "$work/$target"/fuzz-*.log 2>/dev/null || true
  fi
done
exit $status
