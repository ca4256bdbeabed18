#!/usr/bin/env bash
# Runs the packages' autopkgtests (debian/tests: the data installed, a headless battle, the window
# game under Xvfb) with autopkgtest's null runner, on what scripts/package.sh left in DIR
# (default build-package/): the null runner installs the packages on this machine, the tests run
# on them as a user of the machine would, and the packages are removed again afterwards.
# It runs only as root (to install) and where none of the three packages is installed already
# (the run would replace and then remove them); elsewhere it prints why it skips and passes,
# except in CI (CI=true), where a skip fails. The results are in DIR/autopkgtest/.
# Usage: scripts/autopkgtest.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
where=${1:-build-package}
packages=(marvolantica marvolantica-data marvolantica-tools)

skip() {
  if [ "${CI:-}" = true ]; then echo "autopkgtest: cannot run here: $*" >&2; exit 1; fi
  echo "autopkgtest: skipped: $*"
  exit 0
}
[ "$(id -u)" -eq 0 ] || skip "the null runner installs the packages, which needs root"
for package in "${packages[@]}"; do
  ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    skip "$package is installed on this machine already, and the run would remove it"
done
scripts/deps.sh package
scripts/deps.sh installed
version=$(dpkg-parsechangelog -S Version)
changes="$where/marvolantica_${version}_$(dpkg --print-architecture).changes"
[ -f "$changes" ] || { echo "autopkgtest: no $changes: run scripts/package.sh first" >&2; exit 1; }

out="$where/autopkgtest"
rm -rf "$out"
trap 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1 || true' EXIT
status=0
autopkgtest --output-dir "$out" "$changes" -- null >"$where/autopkgtest.log" 2>&1 || status=$?
if [ -f "$out/summary" ]; then sed 's/^/autopkgtest: /' "$out/summary"; fi
# 0 only when every test ran and passed (2 would be a test skipped, which none should be).
if [ "$status" -ne 0 ]; then
  tail -40 "$where/autopkgtest.log" >&2
  echo "autopkgtest: failed (status $status), see $where/autopkgtest.log and $out/" >&2
  exit 1
fi
echo "autopkgtest: passed"
