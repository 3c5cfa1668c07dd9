#!/usr/bin/env bash
# Builds CiteMaker and runs every test. Installs the Debian packages the
# build needs when they are missing (cmake, g++, utf8proc, GoogleTest).
# Usage: scripts/test.sh [build-dir] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
[ -f /usr/include/utf8proc.h ] || need+=(libutf8proc-dev)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi

jobs=$(nproc)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCITEMAKR_TESTS=ON -DCITEMAKR_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j"$jobs"
# Twice as many tests as CPUs: most of them wait on a child, a terminal or
# a timer, not on a CPU. CITEMAKR_CTEST_ARGS adds ctest options (CI leaves
# out the real-terminal walks under the sanitizers).
# shellcheck disable=SC2086
ctest --test-dir "$build" --output-on-failure -j"$((2 * jobs))" --timeout 120 ${CITEMAKR_CTEST_ARGS:-}
