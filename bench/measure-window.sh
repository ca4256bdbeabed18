#!/bin/bash
# Measures a window program under Xvfb (software GL, no GPU) as docs/performance.md reports it:
# its processor time, how often its threads wake, its threads and memory on one screen, or the
# time from its start to its first picture. The game and the probe (marvolantica-window-probe,
# its floor) are measured the same way, side by side in the same run.
#
#   bench/measure-window.sh [--keys "K..."] [--hold K] [--settle S] [--seconds S] -- PROGRAM ARGS...
#   bench/measure-window.sh --start N -- PROGRAM ARGS...
#   bench/measure-window.sh [--keys "K..."] --presses N --press K -- PROGRAM ARGS...
#
# --keys: xdotool key names sent once the window is there, to reach the screen measured (for
#   the game's menu "x"; for a battle "x a"); --hold: a key held down while measuring (c turns
#   the view). --settle: seconds waited after the keys (3), --seconds: seconds measured (20).
# Processor time is the nanoseconds its threads ran (the first field of /proc/PID/task/*/schedstat),
# wake-ups the times they were put on a processor (the third), both over the measured seconds;
# threads and resident memory at the end.
# --start N: N starts, each timed from just before exec to the first picture the program drew, as
# it reports it when MARVOLANTICA_EXEC_TIME is set; prints each, then the median.
# --presses N --press K: after the keys, N presses of K, 0.15 to 0.45 s apart, for a latency log
#   (the game's MARVOLANTICA_LATENCY_LOG=FILE, the probe's --latency-log FILE) instead of the
#   processor time.
# Run from data/ for the game. Needs Xvfb, xdotool (scripts/deps.sh test).
set -euo pipefail

keys="" hold="" settle=3 seconds=20 starts=0 presses=0 press=
while [ $# -gt 0 ]; do
    case "$1" in
        --keys) keys=$2; shift 2 ;;
        --hold) hold=$2; shift 2 ;;
        --settle) settle=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --start) starts=$2; shift 2 ;;
        --presses) presses=$2; shift 2 ;;
        --press) press=$2; shift 2 ;;
        --inner) inner=1; shift ;;
        --) shift; break ;;
        *) echo "measure-window: unknown option $1" >&2; exit 2 ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [options] -- PROGRAM ARGS..." >&2; exit 2; }

if [ -z "${inner:-}" ]; then
    args=(--keys "$keys" --settle "$settle" --seconds "$seconds" --start "$starts" --presses "$presses")
    [ -n "$press" ] && args+=(--press "$press")
    [ -n "$hold" ] && args+=(--hold "$hold")
    exec xvfb-run -a -s "-screen 0 1920x1200x24" "$0" --inner "${args[@]}" -- "$@"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# The nanoseconds a process's threads ran, and their wake-ups.
runtime() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }'; }
wakeups() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $3 } END { print n + 0 }'; }

if [ "$starts" -gt 0 ]; then
    times=()
    for ((i = 0; i < starts; i++)); do
        MARVOLANTICA_EXEC_TIME=$EPOCHREALTIME "$@" 2>"$log" &
        pid=$!
        for ((w = 0; w < 200; w++)); do
            grep -q "first picture" "$log" && break
            sleep 0.05
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        t=$(sed -n 's/.*first picture \([0-9.]*\) ms.*/\1/p' "$log" | head -1)
        [ -n "$t" ] || { echo "measure-window: no first picture reported" >&2; cat "$log" >&2; exit 1; }
        times+=("$t")
        sleep 0.3
    done
    printf '%s ms\n' "${times[@]}"
    printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "median %.1f ms of %d starts\n", a[int((NR + 1) / 2)], NR }'
    exit 0
fi

"$@" 2>"$log" &
pid=$!
xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 || true
window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
if [ -n "$keys" ]; then
    for key in $keys; do
        xdotool windowfocus --sync "$window" key "$key"
        sleep 0.5
    done
fi
[ -n "$hold" ] && xdotool windowfocus --sync "$window" keydown "$hold"
sleep "$settle"
if [ "$presses" -gt 0 ]; then
    for ((i = 0; i < presses; i++)); do
        xdotool key --delay 0 "$press"
        sleep "0.$((15 + RANDOM % 31))"
    done
    sleep 1
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$presses presses of $press sent"
    exit 0
fi
t0=$(runtime "$pid") w0=$(wakeups "$pid")
sleep "$seconds"
t1=$(runtime "$pid") w1=$(wakeups "$pid")
threads=$(ls /proc/"$pid"/task | wc -l)
rss=$(awk '/VmRSS/ { print int($2 / 1024) }' /proc/"$pid"/status)
[ -n "$hold" ] && xdotool keyup "$hold"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
awk -v t="$((t1 - t0))" -v w="$((w1 - w0))" -v s="$seconds" -v th="$threads" -v rss="$rss" \
    'BEGIN { printf "cpu %.2f%% of a core, %.1f wake-ups a second, %d threads, %d MB resident\n", 100 * t / 1e9 / s, w / s, th, rss }'
