#!/usr/bin/env bash
# Builds the game, the headless host and the shape workbench, and runs the game in a window from
# the data folder (the current folder is the first place the game looks for its files).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARVOLANTICA_TESTS=OFF -DMARVOLANTICA_BENCH=OFF >/dev/null
cmake --build build --target marvolantica marvolantica-headless marvolantica-shapes -j"$(nproc)"
cd data
exec ../build/marvolantica "$@"
