#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; then checks the installed tree
# and the Debian packages (debhelper's build runs the suite again, in Debian's layout); then the
# same suite built with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (float-cast-overflow included, which GCC's sanitizer cannot see); then the long headless soak;
# then the browser edition in Chromium; then each fuzz target briefly on its seeds. No step
# judges by the time it takes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh all
jobs=$(nproc)

echo "== format (clang-format)"
scripts/check-format.sh

echo "== build and test (warnings are errors)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARVOLANTICA_WERROR=ON \
  -DMARVOLANTICA_TESTS=ON -DMARVOLANTICA_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --test-dir build --output-on-failure -j"$jobs" | tee "$log"
plain=$(grep -Eo 'tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$')

echo "== the installed tree and the Debian packages"
scripts/check-install.sh --tree build
scripts/package.sh
scripts/check-install.sh --debs build-package

echo "== build with clang and test under AddressSanitizer and UndefinedBehaviorSanitizer"
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMARVOLANTICA_WERROR=ON \
  -DMARVOLANTICA_SANITIZE=address,undefined,float-cast-overflow -DMARVOLANTICA_TESTS=ON \
  -DMARVOLANTICA_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" | tee "$log"
sanitized=$(grep -Eo 'tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$')

echo "== soak: 200,000 battle frames, every ending, no growth of the live allocations"
(cd data && ../build/marvolantica-soak --frames 200000)

echo "== the browser edition in Chromium (scripts/test-browser.sh)"
scripts/test-browser.sh | tee "$log"
browser=$(grep -Eo '^# pass [0-9]+$' "$log" | tail -1 | grep -Eo '[0-9]+$' || echo 0)

echo "== fuzz smoke"
scripts/fuzz.sh --smoke

# Every step above stops the script on a failure, so reaching here means all passed.
echo "tests: $((plain + sanitized + browser)) passed, 0 failed"
