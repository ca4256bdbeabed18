#!/usr/bin/env bash
# The Windows window under Wine on an Xvfb display, played by keys from the unpacked zip: the
# title, the menu, a battle, paused; PrintScreen; closed. Its picture goes to the user's Pictures
# folder, its settings come from %APPDATA%, the session is kept in %LOCALAPPDATA%, and it must equal what the Linux window's PrintScreen saves
# at the same poll: the recorded session (--record) replayed by the Linux headless host, its shot
# turned into a PrintScreen picture by the window's own code (printscreen_of_shot).
# Usage: tests/windows/window_check.sh PROGRAM_FOLDER LINUX_HEADLESS PRINTSCREEN_OF_SHOT WORK_FOLDER
set -euo pipefail
programs=$1 headless=$2 printscreen=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
fail() { echo "window check: $*" >&2; exit 1; }

display=""
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=:$n; break; fi
done
[ -n "$display" ] || fail "no free X display"
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# The player's folders, fresh: what the game writes there is looked for below.
users=$WINEPREFIX/drive_c/users/$(id -un)
pictures=$(cd "$users" && readlink -f Pictures)
rm -f "$pictures"/marvolantica-*.png
rm -rf "$users/AppData/Roaming/marvolantica" "$users/AppData/Local/marvolantica"
# A settings file with a line it cannot take: the warning names where it was read from.
mkdir -p "$users/AppData/Roaming/marvolantica"
printf 'this is no setting\r\n' >"$users/AppData/Roaming/marvolantica/marvolantica.ini"

session="$work/sesión grabada.txt"
(cd "$programs" && exec wine ./marvolantica.exe --record "$session") >"$work/game.out" 2>"$work/game.err" &
game=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --name '^Marvolantica$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared: $(cat "$work/game.err")"
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null || true
press() { xdotool key --delay 80 "$@"; sleep 0.6; }
press x        # the title
press a        # the menu: accept
sleep 2        # the battle runs
press p        # paused: the picture holds still
press Print
sleep 1
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the window did not close"
game=""

shots=("$pictures"/marvolantica-*.png)
[ -f "${shots[0]}" ] || fail "PrintScreen saved nothing in the Pictures folder ($pictures): $(cat "$work/game.err")"
[ "${#shots[@]}" -eq 1 ] || fail "PrintScreen saved ${#shots[@]} pictures"
grep -q 'AppData\\Roaming\\marvolantica\\marvolantica.ini:1: ' "$work/game.err" ||
  fail "the settings in %APPDATA%\\marvolantica were not read: $(cat "$work/game.err")"
grep -q "^# PrintScreen saved marvolantica-001.png here" "$session" || fail "the recording has no PrintScreen"
[ -s "$users/AppData/Local/marvolantica/session.txt" ] ||
  fail "no session kept in %LOCALAPPDATA%\\marvolantica for --continue"

# The same poll replayed on Linux: the recording's PrintScreen line becomes a shot.
mkdir -p "$work/linux"
sed 's/^# PrintScreen saved .* here (shot FILE.png)$/shot printscreen.png/' "$session" >"$work/linux/session.txt"
(cd "$work/linux" && "$headless" --data "$programs" --script session.txt >/dev/null)
"$printscreen" "$work/linux/printscreen.png" "$work/linux" >/dev/null
cmp "${shots[0]}" "$work/linux/marvolantica-001.png" ||
  fail "the Windows window's PrintScreen ${shots[0]} differs from the Linux window's $work/linux/marvolantica-001.png"
cp "${shots[0]}" "$work/windows-printscreen.png"

# A window that cannot start says why in a message box too: the player may have double-clicked it.
(cd "$programs" && SDL_VIDEODRIVER=nonesuch exec wine ./marvolantica.exe) >"$work/refused.out" 2>"$work/refused.err" &
game=$!
box=""
for _ in $(seq 200); do
  box=$(xdotool search --name '^Marvolantica$' 2>/dev/null | head -1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no message box when the window cannot start: $(cat "$work/refused.err")"
grep -q "^marvolantica: cannot start SDL video" "$work/refused.err" || fail "standard error said: $(cat "$work/refused.err")"
sleep 0.5
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
status=0
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
wait "$game" || status=$?
game=""
[ "$status" -eq 1 ] || fail "the window that could not start ended with status $status, not 1"
echo "The Windows window reached a battle under Wine; its PrintScreen equals the Linux window's; a window"
echo "that cannot start says why in a message box"
