#!/usr/bin/env bash
# Builds the Debian source package and the binary packages the Debian way (debian/,
# dpkg-buildpackage -us -uc, a full build) in a copy of the tree, and leaves them in
# build-package/: the source (.dsc and its tarball), marvolantica-data (all), marvolantica (the
# window game), marvolantica-tools (the headless host and the workbench), their debug symbols,
# the .buildinfo and the .changes; the source package is linted (lintian --pedantic: no error,
# no warning). Prints the paths of the three packages. DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES
# pass through (nocheck, parallel=N); JOBS=N sets parallel=N when DEB_BUILD_OPTIONS does not.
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
(cd "$tree" && dpkg-buildpackage -us -uc >"$out/build.log" 2>&1) ||
  { tail -40 "$out/build.log" >&2; echo "package: dpkg-buildpackage failed, see $out/build.log" >&2; exit 1; }
mv "$out"/src/*.deb "$out"/src/*.ddeb "$out"/src/*.buildinfo "$out"/src/*.changes "$out"/src/*.dsc \
  "$out"/src/*.tar.* "$out"/ 2>/dev/null || true
rm -rf "$out/src"
# The source package as a sponsor's review sees it; what lintian says besides errors and
# warnings is explained in HACKING.md.
lintian --pedantic --display-experimental "$out/marvolantica_$version.dsc" >"$out/lintian-source.log" 2>&1 || true
if grep -E '^[EW]: ' "$out/lintian-source.log" >&2; then
  echo "package: lintian has errors or warnings on the source package ($out/lintian-source.log)" >&2
  exit 1
fi
ls "$out"/marvolantica{,-data,-tools}_"$version"_*.deb
