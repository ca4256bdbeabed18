#!/usr/bin/env bash
# The browser edition's tests in Debian's Chromium (tests/browser): builds the page with
# scripts/browser.sh and the native headless host with the play preset, installs the test's
# driver from its lock file, and runs the tests. Only where the packages cannot be installed does
# it print a skip line and pass, and never in CI (CI set, as CI services set it): there that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

skip() {
  if [ -n "${CI:-}" ] && [ "${CI}" != false ] && [ "${CI}" != 0 ]; then
    echo "browser tests: FAILED, $1 (in CI they must run)" >&2
    exit 1
  fi
  echo "browser tests: SKIPPED, $1"
  exit 0
}

scripts/deps.sh browser || skip "the packages of 'scripts/deps.sh browser' cannot be installed on this machine"
# Built every time (a quick step when it is current): a headless host older than the page would
# fail the comparisons for nothing.
cmake --preset play >/dev/null
. scripts/jobs.sh
cmake --build --preset play -j"$jobs" --target marvolantica-headless >/dev/null
scripts/browser.sh --build
(cd tests/browser && npm ci --no-audit --no-fund >/dev/null) ||
  skip "the test's driver (puppeteer-core, tests/browser/package-lock.json) cannot be installed from the npm registry"
cd tests/browser
node --test --test-concurrency=1 --test-reporter=tap ./*.test.mjs
