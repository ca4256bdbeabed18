#!/usr/bin/env bash
# The browser edition's tests in Debian's Chromium (tests/browser): builds the page with
# scripts/web.sh, the native headless host if it is not built, installs the test's driver from
# its lock file, and runs the tests. Only where the packages cannot be installed does it print a
# skip line and pass.
set -euo pipefail
cd "$(dirname "$0")/.."

skip() {
  echo "browser tests: SKIPPED, $1"
  exit 0
}

scripts/deps.sh web || skip "the packages of 'scripts/deps.sh web' cannot be installed on this machine"
if [ ! -x build/marvolantica-headless ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target marvolantica-headless >/dev/null
fi
scripts/web.sh --build
(cd tests/browser && npm ci --no-audit --no-fund >/dev/null) ||
  skip "the test's driver (puppeteer-core, tests/browser/package-lock.json) cannot be installed from the npm registry"
cd tests/browser
node --test --test-concurrency=1 --test-reporter=tap ./*.test.mjs
