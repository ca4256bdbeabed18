#!/usr/bin/env bash
# Builds the browser edition into build-web/ (the page in build-web/site/) and serves it on
# http://127.0.0.1:8000/ (PORT=N for another port). With --build it only builds.
# Usage: scripts/web.sh [--build]
set -euo pipefail
cd "$(dirname "$0")/.."
only_build=false
case "${1:-}" in
  --build) only_build=true ;;
  "") ;;
  *) echo "usage: $0 [--build]" >&2; exit 2 ;;
esac
scripts/deps.sh web
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

# The glyph converter runs at build time, so it is built for this machine first.
cmake -S src/hosts/browser/build_machine_tools -B build-web/build-machine-tools -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/build-machine-tools -j"$jobs" >/dev/null

# So does the icon tool, which draws the page's icons with the game's own code.
cmake -S . -B build-web/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARVOLANTICA_WINDOW=OFF -DMARVOLANTICA_TESTS=OFF \
  -DMARVOLANTICA_BENCH=OFF >/dev/null
cmake --build build-web/native -j"$jobs" --target marvolantica-icon >/dev/null

# Emscripten's JavaScript optimiser needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web/wasm -DCMAKE_BUILD_TYPE=Release -DMARVOLANTICA_WERROR=ON \
  -DMARVOLANTICA_BUILD_MACHINE_FONTGEN="$PWD/build-web/build-machine-tools/marvolantica-fontgen" \
  -DMARVOLANTICA_BUILD_MACHINE_ICON="$PWD/build-web/native/tools/marvolantica-icon" \
  -DMARVOLANTICA_SITE="$PWD/build-web/site" >/dev/null
rm -rf build-web/site  # nothing left over from an earlier build's files
cmake --build build-web/wasm -j"$jobs"
echo "The browser edition is in build-web/site ($(du -sb build-web/site | cut -f1) bytes)"

$only_build && exit 0
port=${PORT:-8000}
echo "Serving http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
