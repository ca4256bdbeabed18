#!/usr/bin/env bash
# Builds the browser edition into build-browser/ (the page in build-browser/site/) and serves it
# on http://127.0.0.1:8000/ (PORT=N for another port). With --build it only builds.
# Usage: scripts/browser.sh [--build]
set -euo pipefail
cd "$(dirname "$0")/.."
only_build=false
case "${1:-}" in
  --build) only_build=true ;;
  "") ;;
  *) echo "usage: $0 [--build]" >&2; exit 2 ;;
esac
scripts/deps.sh browser
. scripts/jobs.sh

# The glyph converter runs at build time, so it is built for this machine first, where the
# browser preset looks for it.
cmake -S src/hosts/browser/build_machine_tools -B build-browser/build-machine-tools -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-browser/build-machine-tools -j"$jobs" >/dev/null

# So does the icon tool, which draws the page's icons with the game's own code.
cmake -S . -B build-browser/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARVOLANTICA_WINDOW=OFF \
  -DMARVOLANTICA_TESTS=OFF -DMARVOLANTICA_BENCH=OFF >/dev/null
cmake --build build-browser/native -j"$jobs" --target marvolantica-icon >/dev/null

# The preset sets Emscripten's toolchain and NODE_PATH (its optimiser needs Debian's acorn).
cmake --preset browser >/dev/null
rm -rf build-browser/site  # nothing left over from an earlier build's files
cmake --build --preset browser -j"$jobs"
echo "The browser edition is in build-browser/site ($(du -sb build-browser/site | cut -f1) bytes)"

$only_build && exit 0
port=${PORT:-8000}
echo "Serving http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-browser/site
