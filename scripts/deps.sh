#!/usr/bin/env bash
# Makes sure the Debian packages a task needs are installed.
# Usage: scripts/deps.sh build|test|package|installed|fuzz|browser|windows|all
# As root the missing ones are installed with apt-get; otherwise they are listed and we stop.
set -euo pipefail

build_packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev console-setup-linux)
# The installed tree and the package are checked with Debian's validators; the window's tests
# of a lost display and of Continue run it under Xvfb and press keys with xdotool.
test_packages=(libgtest-dev libbenchmark-dev clang-format desktop-file-utils appstream file man-db xvfb
  xdotool)
# The Debian packages are built with debhelper from debian/ (its Build-Depends are the build list
# above and GoogleTest) and checked with lintian; appstream-compose checks the catalogue, and
# autopkgtest runs debian/tests (scripts/autopkgtest.sh).
package_packages=(dpkg-dev debhelper lintian libgtest-dev pkgconf appstream-compose autopkgtest)
# check-install.sh --apt starts the installed game under Xvfb, presses keys and takes a picture.
installed_packages=(xvfb xdotool imagemagick)
fuzz_packages=(clang libclang-rt-14-dev)
# The browser edition and its test: the compiler, Debian's acorn for its optimiser, two browsers and
# Node.js with npm for the test's driver (installed from tests/browser/package-lock.json); a
# Node.js installed otherwise (with its own npm) serves as well.
browser_packages=(cmake make g++ zlib1g-dev console-setup-linux python3 emscripten node-acorn chromium firefox-esr)
command -v npm >/dev/null 2>&1 || browser_packages+=(nodejs npm)
# The Windows edition: mingw-w64 and its zlib, apt-get source's unpacker (dpkg-dev), GoogleTest's
# source, Wine for the build-time tools and the tests, Xvfb and xdotool for the window's check
# (and the native headless host it compares with, with its libraries and GoogleTest), python3
# for the zip.
windows_packages=(cmake make console-setup-linux mingw-w64 libz-mingw-w64-dev dpkg-dev googletest wine
  wine64 xvfb xdotool python3 g++ pkg-config libpng-dev zlib1g-dev libgtest-dev)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  package) wanted=("${build_packages[@]}" "${package_packages[@]}") ;;
  installed) wanted=("${installed_packages[@]}") ;;
  fuzz) wanted=("${build_packages[@]}" "${fuzz_packages[@]}") ;;
  browser) wanted=("${browser_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  all) wanted=("${build_packages[@]}" "${test_packages[@]}" "${package_packages[@]}" "${fuzz_packages[@]}") ;;
  *) echo "usage: $0 build|test|package|installed|fuzz|browser|windows|all" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# The process holding one of the package manager's locks ("apt-get (1234)"), or nothing.
lock_holder() {
  lslocks --noheadings --raw --output PATH,COMMAND,PID 2>/dev/null |
    awk '$1 ~ "^/var/lib/(dpkg/lock(-frontend)?|apt/lists/lock)$" { print $2 " (" $3 ")"; exit }'
}

# Another apt or dpkg at work (an upgrade, a software centre) would make apt-get fail at once
# with "Could not get lock": wait for it, saying so, for up to an hour.
wait_for_package_lock() {
  local holder waited=0
  while holder=$(lock_holder) && [ -n "$holder" ]; do
    [ $((waited % 30)) -eq 0 ] &&
      echo "deps: waiting for $holder to finish with the package manager (${waited} s so far)..." >&2
    [ "$waited" -lt 3600 ] || { echo "deps: the package manager is still busy after an hour; try again later" >&2; exit 1; }
    sleep 3
    waited=$((waited + 3))
  done
}

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  # apt's own wait covers a lock taken between our look and its start.
  wait_for_package_lock
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  wait_for_package_lock
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
