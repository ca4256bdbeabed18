#!/usr/bin/env bash
# Builds the Debian packages the Debian way (debian/, dpkg-buildpackage -us -uc -b) in a copy of
# the tree, and leaves them in build-package/: marvolantica-data (all), marvolantica (the window
# game), marvolantica-tools (the headless host and the workbench) and their debug symbols. Prints
# the paths of the three packages. DEB_BUILD_OPTIONS passes through (nocheck, parallel=N).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
out=$PWD/build-package
version=$(dpkg-parsechangelog -S Version)
project=$(grep -Eo 'project\(marvolantica VERSION [0-9.]+' CMakeLists.txt | grep -Eo '[0-9.]+$')
[ "$version" = "$project" ] ||
  { echo "package: debian/changelog is at $version, CMakeLists.txt at $project" >&2; exit 1; }
tree=$out/src/marvolantica-$version
rm -rf "$out"
mkdir -p "$tree"
# The files of the checkout as they are now (edits and new files included, ignored ones not);
# without git, everything but the build folders.
if git rev-parse --show-toplevel >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel)" = "$PWD" ]; then
  git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$tree"
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$tree"
fi
. scripts/jobs.sh
# parallel=N in DEB_BUILD_OPTIONS wins; otherwise the build takes JOBS (default: every core).
[[ " ${DEB_BUILD_OPTIONS:-} " == *" parallel="* ]] || DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$jobs"
export DEB_BUILD_OPTIONS
(cd "$tree" && dpkg-buildpackage -us -uc -b >"$out/build.log" 2>&1) ||
  { tail -40 "$out/build.log" >&2; echo "package: dpkg-buildpackage failed, see $out/build.log" >&2; exit 1; }
mv "$out"/src/*.deb "$out"/src/*.ddeb "$out"/src/*.buildinfo "$out"/src/*.changes "$out"/ 2>/dev/null || true
rm -rf "$out/src"
ls "$out"/marvolantica{,-data,-tools}_"$version"_*.deb
