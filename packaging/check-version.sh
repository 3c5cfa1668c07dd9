#!/usr/bin/env bash
# Fails when debian/changelog's newest version is not the project's
# version in CMakeLists.txt, which --version and the package both show.
# Usage: packaging/check-version.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
project=$(sed -n 's/^project(CiteMaker VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
changelog=$(sed -n '1s/^citemakr (\([^)]*\)).*/\1/p' "$root/debian/changelog")
if [ -z "$project" ] || [ -z "$changelog" ]; then
  echo "check-version: no version found (CMakeLists.txt: '$project', debian/changelog: '$changelog')" >&2
  exit 1
fi
if [ "$project" != "$changelog" ]; then
  echo "check-version: CMakeLists.txt says $project, debian/changelog says $changelog" >&2
  exit 1
fi
echo "version $project in CMakeLists.txt and debian/changelog"
