#!/usr/bin/env bash
# Builds CiteMaker and runs every test. Installs the Debian packages the
# build and the tests need when they are missing (scripts/common.sh lists
# them: cmake, g++, utf8proc, libunibreak, GoogleTest), through sudo when
# not run as root.
# Usage: scripts/test.sh [build-dir] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true

# shellcheck source=scripts/common.sh
. scripts/common.sh
install_missing scripts/test.sh "${build_packages[@]}" "${test_packages[@]}"

jobs=$(nproc)
# shellcheck disable=SC2317  # called by run_quietly
configure_and_build() {
  cmake --log-level=WARNING -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCITEMAKR_TESTS=ON -DCITEMAKR_WERROR=ON "$@" &&
    cmake --build "$build" -j"$jobs"
}
run_quietly "Building everything in $build/" configure_and_build "$@"
# Twice as many tests as CPUs, and no fewer than eight: most of them wait
# on a child, a terminal or a timer, not on a CPU (on two CPUs eight at
# once take two thirds of the time of four). CITEMAKR_CTEST_ARGS adds ctest
# options (CI runs the real-terminal walks apart).
tests_at_once=$((2 * jobs < 8 ? 8 : 2 * jobs))
status=0
# shellcheck disable=SC2086
ctest --test-dir "$build" --output-on-failure -j"$tests_at_once" --timeout 120 ${CITEMAKR_CTEST_ARGS:-} ||
  status=$?
# ctest names the skipped tests but not why: each says it in its output
# (GoogleTest's "file:line: Skipped" and the lines after it, a script's
# "...: skipped").
skipped=$(skipped_tests "$build/Testing/Temporary/LastTest.log")
if [ -n "$skipped" ]; then
  echo
  echo "Skipped, and why:"
  printf '%s\n' "$skipped"
fi
exit $status
