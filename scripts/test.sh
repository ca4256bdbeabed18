#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; then checks the installed tree
# and the Debian packages (debhelper's build runs the suite again, in Debian's layout), and runs
# their autopkgtests where the machine allows it (scripts/autopkgtest.sh); then the
# same suite built with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (float-cast-overflow included, which GCC's sanitizer cannot see); then the long headless soak;
# then the browser edition in Chromium and Firefox ESR; then the Windows edition under Wine; then
# each fuzz target briefly on its seeds. No step judges by the time it takes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh all
. scripts/jobs.sh

echo "== format (clang-format)"
scripts/check-format.sh

# Each step builds with its preset of CMakePresets.json, in a build folder of its own.
echo "== build and test (warnings are errors)"
cmake --preset tests >/dev/null
cmake --build --preset tests -j"$jobs"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --preset tests -j"$jobs" | tee "$log"
plain=$(grep -Eo 'tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$')

echo "== the installed tree and the Debian packages"
cmake --preset package >/dev/null
cmake --build --preset package -j"$jobs"
scripts/check-install.sh --tree build-install
scripts/package.sh
scripts/check-install.sh --debs build-package
scripts/autopkgtest.sh build-package

echo "== build with clang and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitizers >/dev/null
cmake --build --preset sanitizers -j"$jobs"
ctest --preset sanitizers -j"$jobs" | tee "$log"
sanitized=$(grep -Eo 'tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$')

echo "== soak: 200,000 battle frames, every ending, no growth of the live allocations"
(cd data && ../build-tests/marvolantica-soak --frames 200000)

echo "== the browser edition in Chromium and Firefox ESR (scripts/test-browser.sh)"
scripts/test-browser.sh | tee "$log"
browser=$(grep -Eo '^# pass [0-9]+$' "$log" | tail -1 | grep -Eo '[0-9]+$' || echo 0)

echo "== the Windows edition under Wine (scripts/windows.sh --test; fails where Wine cannot run)"
scripts/windows.sh --test | tee "$log"
windows=$(grep -Eo 'tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$')

echo "== fuzz smoke"
scripts/fuzz.sh --jobs "$jobs" --smoke

# Every step above stops the script on a failure, so reaching here means all passed.
echo "tests: $((plain + sanitized + browser + windows)) passed, 0 failed"
