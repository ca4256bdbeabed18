#!/usr/bin/env bash
# Builds the game, the headless host and the shape workbench, and runs the game in a window from
# the data folder (the current folder is the first place the game looks for its files).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
# The play preset (CMakePresets.json): build/, without the tests.
cmake --preset play >/dev/null
. scripts/jobs.sh
cmake --build --preset play -j"$jobs"
cd data
exec ../build/marvolantica "$@"
