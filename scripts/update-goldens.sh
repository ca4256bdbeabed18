#!/usr/bin/env bash
# Makes the stored screens anew from tests/golden/scripts, on purpose: after a change of what
# the player sees, or of our data. Each script runs the headless game in a fresh folder holding a
# copy of data/, and what it writes replaces tests/golden/expected/<script>/. The runs are
# deterministic, so running this twice changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/jobs.sh
cmake --preset tests >/dev/null
cmake --build --preset tests -j"$jobs" --target marvolantica-headless >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in tests/golden/scripts/*.script; do
  name=$(basename "$script" .script)
  run="$work/$name"
  mkdir -p "$run"
  cp data/* "$run/"
  (cd "$run" && "$root/build-tests/marvolantica-headless" --script "$root/$script")
  for file in data/*; do rm -f "$run/$(basename "$file")"; done
  rm -rf "tests/golden/expected/$name"
  mkdir -p "tests/golden/expected/$name"
  cp "$run"/* "tests/golden/expected/$name/" 2>/dev/null || true
  echo "$name: $(ls "tests/golden/expected/$name" | wc -l) files"
done
# The drawing calls' stored pictures, written by their own test.
cmake --build --preset tests -j"$jobs" --target platform_tests >/dev/null
rm -rf tests/golden/expected/drawing
MARVOLANTICA_UPDATE_GOLDENS=1 build-tests/tests/platform_tests --gtest_filter='DrawingGoldenTest.EveryKind*' >/dev/null
echo "drawing: $(ls tests/golden/expected/drawing | wc -l) files"
# Expected folders whose script is gone go with it.
for folder in tests/golden/expected/*/; do
  name=$(basename "$folder")
  [[ -f "tests/golden/scripts/$name.script" || "$name" == drawing ]] || rm -rf "$folder"
done
