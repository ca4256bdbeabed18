#!/usr/bin/env bash
# The long headless soak: 200,000 battle frames (or FRAMES) across every mission type, every
# ending reached, and no growth of the allocations live at the menu (counted, not sampled) from
# any battle to the one 20 later beyond a margin of 8 blocks and 16 kB.
#   scripts/soak.sh [FRAMES] [--script-out FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=200000
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then frames=$1; shift; fi
scripts/deps.sh build
cmake --preset tests >/dev/null
. scripts/jobs.sh
cmake --build --preset tests --target marvolantica-soak -j"$jobs"
cd data
exec ../build-tests/marvolantica-soak --frames "$frames" "$@"
