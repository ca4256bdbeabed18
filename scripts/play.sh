#!/usr/bin/env bash
# Builds the game and runs it in a window, from the data folder (the game reads its files there).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARVOLANTICA_TESTS=OFF -DMARVOLANTICA_BENCH=OFF >/dev/null
cmake --build build --target marvolantica -j"$(nproc)"
cd data
exec ../build/marvolantica "$@"
