#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer; then each fuzz target briefly on its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh all
jobs=$(nproc)

echo "== build and test (warnings are errors)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARVOLANTICA_WERROR=ON \
  -DMARVOLANTICA_TESTS=ON -DMARVOLANTICA_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMARVOLANTICA_WERROR=ON \
  -DMARVOLANTICA_SANITIZE=address,undefined -DMARVOLANTICA_TESTS=ON -DMARVOLANTICA_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== fuzz smoke"
scripts/fuzz.sh --smoke
