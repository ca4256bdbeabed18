#!/usr/bin/env bash
# Builds the Debian packages twice from the current commit, in two fresh clones at different
# paths and at different times, and checks that every package, and the source package, is the
# same byte for byte.
# Not part of the test command (it builds the packages twice); run it before a release.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
commit=$(git rev-parse HEAD)
for build in first second-build; do
  git clone -q --no-local "$PWD" "$work/$build"
  git -C "$work/$build" checkout -q "$commit"
  DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-nocheck}" "$work/$build/scripts/package.sh" >/dev/null
done
status=0
for deb in "$work"/first/build-package/*.deb "$work"/first/build-package/*.dsc "$work"/first/build-package/*.tar.*; do
  name=$(basename "$deb")
  if cmp -s "$deb" "$work/second-build/build-package/$name"; then
    echo "reproducible: $name $(sha256sum <"$deb" | cut -d' ' -f1)"
  else
    echo "NOT reproducible: $name" >&2
    status=1
  fi
done
exit $status
