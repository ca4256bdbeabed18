#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# and runs each one for a while on a corpus seeded from our data files and test fixtures.
#   scripts/fuzz.sh [--jobs N] [SECONDS_PER_TARGET] [TARGET...]   default: 60 seconds, every target
#   scripts/fuzz.sh [--jobs N] --smoke                  CI: the seeds and the stored findings, briefly
# --jobs N: build with N jobs (default: JOBS=N when set, else half the cores, at most 8), so that
# a run leaves the machine to others.
# A platform error is an ordinary outcome for a fuzz input; a crash, a sanitizer report, an
# input that runs longer than a second or needs more than 256 MB is a finding, written to
# build-fuzz/findings/<target>/. Add each finding to fuzz/regressions/<target>/ once fixed.
# The smoke is a verdict in CI, where the machine may be small and loaded: it lets an input run
# 60 seconds, a wide margin over the slowest seed under the sanitizers (well under a second on an
# idle machine), so that only an input that hangs fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

smoke=0
seconds=60
timeout=1
half=$(( $(nproc) / 2 )); [ "$half" -le 8 ] || half=8; [ "$half" -ge 1 ] || half=1
default_jobs=$half . scripts/jobs.sh
if [ "${1:-}" = "--jobs" ] || [ "${1:-}" = "-j" ]; then
  [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [--jobs N] [--smoke | SECONDS] [TARGET...]" >&2; exit 2; }
  jobs=$2; shift 2
fi
if [ "${1:-}" = "--smoke" ]; then smoke=1; seconds=10; timeout=60; shift; fi
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_shape_strings fuzz_text_files fuzz_mission_data fuzz_settings
  fuzz_script_reader fuzz_bindings fuzz_session_replay)

scripts/deps.sh fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMARVOLANTICA_FUZZ=ON -DMARVOLANTICA_SANITIZE=address,undefined -DMARVOLANTICA_WERROR=ON \
  -DMARVOLANTICA_WINDOW=OFF -DMARVOLANTICA_TESTS=OFF -DMARVOLANTICA_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target "${targets[@]}"

# The data files in the loader's order, from their one list.
read -r -a data_files <<<"$(cmake -P cmake/data_files.cmake)"

# Seeds are made from the data and fixtures each run and added to what earlier runs of this build
# folder found; only findings are kept in the tree.
seed() {
  local target=$1 dir=$2
  mkdir -p "$dir"
  local n=0
  case "$target" in
    fuzz_shape_strings)
      # the shape files: the vessels, then the scenery
      for f in "data/${data_files[3]}" "data/${data_files[2]}"; do
        [ -f "$f" ] || continue
        while IFS= read -r line || [ -n "$line" ]; do
          n=$((n + 1)); printf '%s' "${line%$'\r'}" > "$dir/line-$n"
        done < "$f"
      done
      ;;
    fuzz_text_files)
      for f in data/*.zel tests/battle/fixtures/loader/*/*; do
        [ -f "$f" ] || continue
        for mix in '\x00' '\xff' '\x55'; do
          n=$((n + 1)); { printf "$mix"; head -c 4096 "$f"; } > "$dir/file-$n"
        done
      done
      ;;
    fuzz_mission_data)
      for mission in 0 1 2 3 4 5; do
        [ -f "data/${data_files[0]}" ] || break
        n=$((n + 1))
        # The four files joined by 0x1E, in the loader's order, as the target splits them.
        { printf "\\x$(printf '%02x' $((mission + 8 * (mission % 4))))"
          sep=''
          for f in "${data_files[@]}"; do printf "$sep"; cat "data/$f"; sep='\x1e'; done; } > "$dir/mission-$n"
      done
      ;;
    fuzz_settings)
      # The first byte chooses the setting changed; the rest is the file.
      local ini=$'# mine\r\n[window]\r\nsize = 1024x768\nfps = 30   # smooth\n\n[keys]\nfire = A\n[window]\nfps = 20\n'
      for change in 0 1 2 3 4 5 6 7; do
        n=$((n + 1)); { printf "\\x$(printf '%02x' "$change")"; printf '%s' "$ini"; } > "$dir/ini-$n"
        n=$((n + 1)); printf "\\x$(printf '%02x' "$change")" > "$dir/ini-$n"
      done
      ;;
    fuzz_script_reader)
      # Four bytes choose the chunk sizes; the rest is the script.
      for f in tests/golden/scripts/*.script; do
        [ -f "$f" ] || continue
        n=$((n + 1)); { printf "\\x$(printf '%02x' "$n")\\x07\\x00\\x00"; head -c 16384 "$f"; } > "$dir/script-$n"
      done
      ;;
    fuzz_session_replay)
      # Sessions as the recorder writes them: the golden scripts that are short enough to replay,
      # and a battle begun in each language.
      for f in tests/golden/scripts/*.script; do
        [ -f "$f" ] || continue
        n=$((n + 1)); head -c 16384 "$f" > "$dir/session-$n"
      done
      for lang in es en; do
        n=$((n + 1))
        printf '# Marvolantica session recorded in the window.\nlang %s\nwait 3\nkey x\nwait 2\ndown a\nwait 1\nup a\nwait 30\ndown Z\nwait 12\nup Z\nclock 3600.5\nwait 5\nquit\n' "$lang" > "$dir/session-$n"
      done
      ;;
    fuzz_bindings)
      # A layout, then presses and releases: the d-pad and the stick on one key, pads unplugged.
      n=$((n + 1)); printf '\x02\x0b\x00\x15\x00\x00\x0b\x02\x17\x80\x00\x01\x0b' > "$dir/pad-$n"
      n=$((n + 1)); printf '\x00\x00\x0b\x02\x04\x80\x00\x4c\x00\x41\x0b\x01\x0b\x33' > "$dir/pad-$n"
      ;;
  esac
  if [ -d "fuzz/regressions/$target" ]; then cp fuzz/regressions/"$target"/* "$dir"/ 2>/dev/null || true; fi
}

status=0
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$target"
  findings="build-fuzz/findings/$target"
  seed "$target" "$corpus"
  mkdir -p "$findings"
  echo "== $target: $seconds s"
  # A fresh directory of its own: the mission target writes its data files into the current one.
  work=$(mktemp -d)
  # A small quarantine keeps AddressSanitizer's own bookkeeping out of the memory limit.
  if ! (cd "$work" && ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=1 \
        "$root/build-fuzz/fuzz/$target" "$root/$corpus" \
        -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=256 -malloc_limit_mb=256 -max_len=65536 \
        -artifact_prefix="$root/$findings/" -print_final_stats=1 2>&1 | tail -n 25); then
    status=1
  fi
  rm -rf "$work"
done
if [ "$smoke" = 1 ] && [ $status -ne 0 ]; then echo "fuzz smoke: a target failed" >&2; fi
exit $status
