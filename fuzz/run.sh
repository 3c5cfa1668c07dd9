#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, own build directory) and runs them
# for about the given seconds on a scratch copy of each target's seeds and
# kept regression inputs; nothing new is written into the repository. With
# a CPU for every target each runs the whole time; on fewer CPUs their time
# is split by the weights below, and the targets run one after another on
# as many lanes as there are CPUs. Any crash, sanitizer report, leak or
# time-out fails the run; the inputs that caused it are left in
# <build>/fuzz-artifacts/<target>/.
# Usage: fuzz/run.sh [seconds] [target...]
#   CITEMAKR_FUZZ_BUILD  build directory (default build-fuzz)
#   CITEMAKR_FUZZ_CPUS   CPUs to share (default: all this process may use)
#   CITEMAKR_FUZZ_ARGS   more libFuzzer options, e.g. "-workers=4 -jobs=4"
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(quote_fuzz settings_fuzz utf8_fuzz log_fuzz options_fuzz config_fuzz record_fuzz)
build=$(realpath -m "${CITEMAKR_FUZZ_BUILD:-build-fuzz}")
cpus=${CITEMAKR_FUZZ_CPUS:-$(nproc)}

# Where a second finds most, measured alone on a CPU for two minutes: the
# quote target runs a few hundred inputs a second and still reaches new
# code after two minutes (and has found its failures within seconds);
# settings, utf8 and log are as slow and still growing; options, config
# and record run tens of thousands a second and reach all they reach
# within seconds.
weight_of() {
  case $1 in
    quote_fuzz) echo 12 ;;
    settings_fuzz | utf8_fuzz | log_fuzz) echo 3 ;;
    *) echo 1 ;;
  esac
}

need=()
command -v clang++ >/dev/null || need+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi

# Line tables are all a report needs.
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  -DCITEMAKR_FUZZ=ON -DCITEMAKR_TESTS=OFF -DCITEMAKR_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# Each target's seconds: the CPUs' seconds in proportion to the weights, no
# target longer than the run; what a capped target leaves goes to the rest.
declare -A budget
left=$((seconds * cpus))
open=("${targets[@]}")
while [ ${#open[@]} -gt 0 ]; do
  sum=0
  for target in "${open[@]}"; do sum=$((sum + $(weight_of "$target"))); done
  capped=()
  for target in "${open[@]}"; do
    [ $((left * $(weight_of "$target") / sum)) -ge "$seconds" ] && capped+=("$target")
  done
  if [ ${#capped[@]} -eq 0 ]; then
    for target in "${open[@]}"; do
      share=$((left * $(weight_of "$target") / sum))
      budget[$target]=$((share > 0 ? share : 1))
    done
    break
  fi
  rest=()
  for target in "${open[@]}"; do
    if [[ " ${capped[*]} " == *" $target "* ]]; then
      budget[$target]=$seconds
      left=$((left - seconds))
    else
      rest+=("$target")
    fi
  done
  open=("${rest[@]+"${rest[@]}"}")
done

# The lanes: the longest first, each to the lane that ends soonest.
lanes=$((cpus < ${#targets[@]} ? cpus : ${#targets[@]}))
declare -a lane_end lane_targets
for ((i = 0; i < lanes; i++)); do lane_end[i]=0; lane_targets[i]=''; done
while IFS=' ' read -r _ target; do
  best=0
  for ((i = 1; i < lanes; i++)); do [ "${lane_end[i]}" -lt "${lane_end[best]}" ] && best=$i; done
  lane_end[best]=$((lane_end[best] + budget[$target]))
  lane_targets[best]+="$target "
done < <(for target in "${targets[@]}"; do echo "${budget[$target]} $target"; done | sort -rn)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fuzz_one() { # target: its status is the fuzzer's
  local target=$1 corpus="$work/$1/corpus" artifacts="$build/fuzz-artifacts/$1"
  mkdir -p "$corpus" "$artifacts"
  cp tests/data/fuzz/"$target"/* "$corpus"/
  if [ -d tests/data/fuzz/regressions/"$target" ]; then
    cp tests/data/fuzz/regressions/"$target"/* "$corpus"/ 2>/dev/null || true
  fi
  # shellcheck disable=SC2086
  (cd "$work/$target" && "$build/fuzz/$target" -max_total_time="${budget[$target]}" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" ${CITEMAKR_FUZZ_ARGS:-} "$corpus" >"$work/$target.log" 2>&1)
}
pids=()
for ((i = 0; i < lanes; i++)); do
  # A lane goes on after a failure: every target gets its time.
  (status=0
   for target in ${lane_targets[i]}; do
     fuzz_one "$target" || { status=1; echo "$target" >>"$work/failed"; }
   done
   exit $status) &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

for target in "${targets[@]}"; do
  if grep -qx "$target" "$work/failed" 2>/dev/null; then
    echo "$target: FAILED, inputs in $build/fuzz-artifacts/$target/"
    # With -jobs the reports are in the workers' logs.
    tail -n 60 "$work/$target.log" "$work/$target"/fuzz-*.log 2>/dev/null || true
  else
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$target.log")
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$work/$target.log" | tail -n 1)
    echo "$target: ${budget[$target]} s, ${runs:-?} runs (${rate:-?}/s), ${cov:-no coverage line}"
  fi
done
exit $status
