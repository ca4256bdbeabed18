#!/usr/bin/env bash
# Builds the Windows edition into build-windows/ with mingw-w64: SDL2 and libpng from Debian's
# own source packages (fetched with apt-get source, checked as apt checks them, cross-built once
# into build-windows/deps/), zlib from libz-mingw-w64-dev, then the three programs and the zip.
# With --test it also runs the suite under Wine (the test command's Windows step).
# Usage: scripts/windows.sh [--test]
set -euo pipefail
cd "$(dirname "$0")/.."
run_tests=false
case "${1:-}" in
  --test) run_tests=true ;;
  "") ;;
  *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac
scripts/deps.sh windows
jobs=${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
root=$PWD/build-windows
deps=$root/deps
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake

# The source packages and the versions we build, with their .dsc's SHA-256: apt-get source checks
# every file against the signed Sources index, and the .dsc against this. A new Debian revision
# (a security update) is taken by changing these lines.
sources=(
  "libsdl2 2.26.5+dfsg-1 95b9a18130d98164e7856eca8ac1a2eb65d822ac4872ef8862ceed2cb1662136"
  "libpng1.6 1.6.39-2+deb12u6 efd9099f7f74c7bcd4f1540a97be3ce1cb9bc4ff97dfc2062ea66117b17ce686"
)
stamp_text=$(printf '%s\n' "${sources[@]}"; sha256sum "$toolchain" | cut -d' ' -f1)

fetch_sources() {
  # A private apt: its own source list, lists and cache inside build-windows/, so nothing of the
  # system's apt configuration or state changes. Its deb-src entries are the system's own deb
  # entries, with the same keys.
  local apt=$root/apt
  rm -rf "$apt"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : >"$apt/sources.list"
  local found=false f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -E 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    found=true
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    grep -E '^[[:space:]]*deb[[:space:]]' "$f" | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' \
      >>"$apt/sources.list" || true
    found=true
  done
  if ! $found; then
    echo "windows.sh: no Debian source entries found in /etc/apt to take deb-src ones from" >&2
    exit 1
  fi
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Dir::Cache::archives=$apt/cache/archives"
    -o "APT::Sandbox::User=$(id -un)")
  echo "Fetching the source lists of Debian (a private apt in $apt)"
  apt-get "${options[@]}" -qq update
  local download=$deps/download
  rm -rf "$download" "$deps/src"
  mkdir -p "$download" "$deps/src"
  local entry name version sum
  for entry in "${sources[@]}"; do
    read -r name version sum <<<"$entry"
    echo "Fetching the Debian source package $name $version"
    if ! (cd "$download" && apt-get "${options[@]}" -qq --download-only source "$name=$version" >/dev/null); then
      echo "windows.sh: $name $version is not in Debian's source index (a newer revision replaced it?):" >&2
      echo "  update its line in scripts/windows.sh to the version apt-cache showsrc $name gives" >&2
      exit 1
    fi
    local dsc=$download/${name}_${version#*:}.dsc
    if [ "$(sha256sum "$dsc" | cut -d' ' -f1)" != "$sum" ]; then
      echo "windows.sh: $dsc is not the one recorded in scripts/windows.sh (SHA-256 $sum)" >&2
      exit 1
    fi
    # dpkg-source checks every file against the .dsc's checksums again and applies Debian's patches.
    # (Its note that the uploader's own signature cannot be checked is expected: that needs the
    # keyrings of Debian's developers, and the signed index has vouched for the files already.)
    dpkg-source --no-copy -x "$dsc" "$deps/src/$name" >"$deps/$name-unpack.log" 2>&1 ||
      { cat "$deps/$name-unpack.log" >&2; exit 1; }
  done
}

build_sources() {
  rm -rf "$deps/build" "$deps/sdl2" "$deps/libpng"
  echo "Cross-building SDL2 (SDL2.dll)"
  cmake -S "$deps/src/libsdl2" -B "$deps/build/sdl2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/sdl2" -DSDL_SHARED=ON -DSDL_STATIC=OFF \
    -DSDL_TEST=OFF >"$deps/sdl2-configure.log" 2>&1 ||
    { tail -30 "$deps/sdl2-configure.log" >&2; exit 1; }
  cmake --build "$deps/build/sdl2" -j"$jobs" >"$deps/sdl2-build.log" 2>&1 || { tail -30 "$deps/sdl2-build.log" >&2; exit 1; }
  cmake --install "$deps/build/sdl2" >/dev/null
  echo "Cross-building libpng (static) against libz-mingw-w64-dev's zlib"
  cmake -S "$deps/src/libpng1.6" -B "$deps/build/libpng" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include \
    >"$deps/libpng-configure.log" 2>&1 || { tail -30 "$deps/libpng-configure.log" >&2; exit 1; }
  cmake --build "$deps/build/libpng" -j"$jobs" >"$deps/libpng-build.log" 2>&1 ||
    { tail -30 "$deps/libpng-build.log" >&2; exit 1; }
  cmake --install "$deps/build/libpng" >/dev/null
}

# Wine runs the build-time tools (the glyph converter, the icon) and the tests, in a prefix of
# our own, made once.
export WINEPREFIX=$root/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix (build-windows/wine)"
  # Wine starts in the prefix's folder, which a fresh clone does not have yet.
  mkdir -p "$root"
  if ! wineboot -i >/dev/null 2>&1 || ! wineserver -w; then
    echo "windows.sh: Wine cannot run on this machine (wineboot failed), so the Windows edition cannot be built or tested here" >&2
    exit 1
  fi
fi

# Once: a rerun with the same versions and toolchain skips all of it.
if [ "$(cat "$deps/stamp" 2>/dev/null)" != "$stamp_text" ]; then
  rm -f "$deps/stamp"
  fetch_sources
  build_sources
  printf '%s\n' "$stamp_text" >"$deps/stamp"
else
  echo "SDL2 and libpng for Windows are built already (build-windows/deps)"
fi

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
echo "The Windows programs are in build-windows/build"

# The zip: the programs (stripped of their debugging information), the DLLs they need, the data,
# README.txt and the licences, in one folder; reproducible: every entry dated the release day
# (or SOURCE_DATE_EPOCH), in sorted order, with fixed permissions.
version=$(sed -n 's/^project(marvolantica VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
release_date=$(sed -n 's/^set(MARVOLANTICA_RELEASE_DATE \([0-9-]*\)).*/\1/p' CMakeLists.txt)
name=marvolantica-$version-windows-x64
stage=$root/zip/$name
rm -rf "$root/zip"
mkdir -p "$stage/licenses"
for program in marvolantica marvolantica-headless marvolantica-shapes; do
  x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$root/build/$program.exe"
done
# SDL2.dll is the window's one DLL; the rest is linked in.
cp "$deps/sdl2/bin/SDL2.dll" "$stage/"
# It must run on a bare Windows: the programs and SDL2.dll import only Windows' own DLLs (and SDL2.dll).
for f in "$stage"/*.exe "$stage"/*.dll; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$f" | awk '/DLL Name:/ { print tolower($3) }'); do
    case "$dll" in
      kernel32.dll | msvcrt.dll | user32.dll | gdi32.dll | shell32.dll | ole32.dll | oleaut32.dll | advapi32.dll | \
        imm32.dll | setupapi.dll | version.dll | winmm.dll | sdl2.dll) ;;
      *) echo "windows.sh: $(basename "$f") needs $dll, which a bare Windows lacks" >&2; exit 1 ;;
    esac
  done
done
for f in $(cmake -P cmake/data_files.cmake); do cp "data/$f" "$stage/"; done
sed -e "s/@VERSION@/$version/" packaging/windows/README.txt >"$stage/README.txt"
cp LICENSE "$stage/LICENSE.txt"
cp "$deps/src/libsdl2/LICENSE.txt" "$stage/licenses/SDL2.txt"
cp "$deps/src/libpng1.6/LICENSE" "$stage/licenses/libpng.txt"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$stage/licenses/zlib.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/mingw-w64-runtime.txt"
{
  echo "The game's letters are the glyphs of the console font Uni2-VGA14 of Debian's console-setup,"
  echo "converted when the game is built. The copyright file of console-setup says of its fonts:"
  echo
  awk 'BEGIN { RS = ""; ORS = "\n\n" } /console fonts|BDF-fonts/' /usr/share/doc/console-setup-linux/copyright
} >"$stage/licenses/console-font.txt"
python3 - "$root/zip" "$name" "$root/$name.zip" "${SOURCE_DATE_EPOCH:-}" "$release_date" <<'PY'
import datetime, os, sys, zipfile
base, name, out, epoch, day = sys.argv[1:]
when = (datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc) if epoch
        else datetime.datetime.fromisoformat(day)).timetuple()[:6]
texts = (".txt",)
stamp = int(datetime.datetime(*when, tzinfo=datetime.timezone.utc).timestamp())

def fixed_pe(data):
    """A program or DLL with its link time set to the release day and its checksum made anew:
    strip and SDL's own build write the time of the build there."""
    data = bytearray(data)
    header = int.from_bytes(data[0x3C:0x40], "little")
    data[header + 8:header + 12] = stamp.to_bytes(4, "little")
    at = header + 24 + 64
    data[at:at + 4] = bytes(4)
    total = 0
    for i in range(0, len(data) - 1, 2):
        total += data[i] | data[i + 1] << 8
        total = (total & 0xFFFF) + (total >> 16)
    if len(data) % 2:
        total += data[-1]
    total = (total & 0xFFFF) + (total >> 16)
    data[at:at + 4] = ((total & 0xFFFF) + len(data)).to_bytes(4, "little")
    return bytes(data)

entries = []
for folder, dirs, files in os.walk(os.path.join(base, name)):
    for f in files:
        entries.append(os.path.relpath(os.path.join(folder, f), base))
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for entry in sorted(entries):
        info = zipfile.ZipInfo(entry.replace(os.sep, "/"), when)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 0  # as Windows' own zips are
        info.external_attr = 0x20  # archive
        with open(os.path.join(base, entry), "rb") as f:
            data = f.read()
        if entry.endswith((".exe", ".dll")):
            data = fixed_pe(data)
        if entry.endswith(texts):  # Notepad's line ends
            data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        z.writestr(info, data, compresslevel=9)
os.replace(out + ".part", out)
PY
echo "The Windows edition: build-windows/$name.zip ($(stat -c %s "$root/$name.zip") bytes)"

if $run_tests; then
  if ! out=$(wine "$root/build/marvolantica-headless.exe" --version 2>&1) || [[ "$out" != marvolantica* ]]; then
    echo "windows.sh: Wine cannot run the Windows programs on this machine, so they are not tested: $out" >&2
    exit 1
  fi
  ctest --preset windows -j"$jobs"

  # The zip unpacked where a player might, into a folder with a space and letters outside ASCII,
  # and played from there: a session script gives the stored menu pictures, with the current
  # folder there and elsewhere (the data is found beside the program).
  played="$root/zip-test/Descargas de Jesús Ñandú"
  rm -rf "$root/zip-test"
  mkdir -p "$played" "$root/zip-test/elsewhere"
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$root/$name.zip" "$played"
  cp tests/golden/scripts/menu.script "$played/sesión 1.txt"
  for from in "$played/$name" "$root/zip-test/elsewhere"; do
    (cd "$from" && wine "$played/$name/marvolantica-headless.exe" --script "$played/sesión 1.txt")
    for f in tests/golden/expected/menu/*; do
      if ! cmp -s "$f" "$from/$(basename "$f")"; then
        echo "windows.sh: the unpacked zip, played from $from, wrote $(basename "$f") unlike the stored one" >&2
        exit 1
      fi
    done
  done
  echo "The unpacked zip plays from $played"

  # The window from there, under Wine on an Xvfb display, against the Linux window's PrintScreen
  # (the Linux headless host and the window's picture code, built for this machine).
  cmake -S . -B "$root/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARVOLANTICA_WINDOW=OFF \
    -DMARVOLANTICA_BENCH=OFF >/dev/null
  cmake --build "$root/native" -j"$jobs" --target marvolantica-headless printscreen_of_shot >/dev/null
  tests/windows/window_check.sh "$played/$name" "$root/native/marvolantica-headless" \
    "$root/native/tests/printscreen_of_shot" "$root/window-check"
fi
