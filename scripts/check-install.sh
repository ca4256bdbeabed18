#!/usr/bin/env bash
# Checks what a player gets: the tree `cmake --install` makes from a build (installed into a
# temporary DESTDIR), or the files of the Debian package. Both must hold exactly the expected
# files, pass desktop-file-validate and appstreamcli, and start from an unrelated folder and play
# a battle on the installed data alone.
# Usage: scripts/check-install.sh --tree BUILD_DIR | --deb FILE.deb
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "check-install: $*" >&2; exit 1; }
[ $# -eq 2 ] || { echo "usage: $0 --tree BUILD_DIR | --deb FILE.deb" >&2; exit 2; }
for tool in desktop-file-validate appstreamcli file man; do
  command -v "$tool" >/dev/null || fail "$tool is missing: scripts/deps.sh test installs it"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
case "$1" in
  --tree)
    DESTDIR="$root" cmake --install "$2" --prefix /usr >/dev/null
    ;;
  --deb)
    deb=$2
    [ -f "$deb" ] || fail "no package $deb"
    version=$(grep -Eo 'project\(marvolantica VERSION [0-9.]+' CMakeLists.txt | grep -Eo '[0-9.]+$')
    arch=$(dpkg --print-architecture)
    [ "$(basename "$deb")" = "marvolantica_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"
    [ "$(dpkg-deb -f "$deb" Package)" = marvolantica ] || fail "wrong Package field"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is not $version"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "Architecture is not $arch"
    depends=$(dpkg-deb -f "$deb" Depends)
    names=" $(sed -E 's/ *\([^)]*\)//g; s/,//g' <<<"$depends") "
    for needed in libsdl2-2.0-0 libpng16-16 libc6 libstdc++6; do
      [[ "$names" == *" $needed "* ]] || fail "Depends lacks $needed: $depends"
    done
    dpkg-deb -x "$deb" "$root"
    ;;
  *) echo "usage: $0 --tree BUILD_DIR | --deb FILE.deb" >&2; exit 2 ;;
esac

# Exactly these files, nothing else.
expected="usr/bin/marvolantica
usr/bin/marvolantica-headless
usr/bin/marvolantica-shapes
usr/share/applications/marvolantica.desktop"
for size in 16 32 48 64 128 256; do
  expected+=$'\n'"usr/share/icons/hicolor/${size}x${size}/apps/marvolantica.png"
done
expected+="
usr/share/man/man6/marvolantica.6
usr/share/man/man6/marvolantica-headless.6
usr/share/man/man6/marvolantica-shapes.6
usr/share/marvolantica/escenari.zel
usr/share/marvolantica/modos.zel
usr/share/marvolantica/opciones.zel
usr/share/marvolantica/vehic.zel
usr/share/metainfo/org.marvolantica.Marvolantica.metainfo.xml"
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$(LC_ALL=C sort <<<"$expected")" ]; then
  diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") >&2 || true
  fail "the installed files differ from the expected ones (- expected, + installed)"
fi
for data in data/*.zel; do
  cmp -s "$data" "$root/usr/share/marvolantica/$(basename "$data")" || fail "$data is not installed as it is"
done
for size in 16 32 48 64 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/marvolantica.png" | grep -q "PNG image data, $size x $size" ||
    fail "the ${size}x${size} icon is not a PNG of that size"
done

desktop-file-validate "$root/usr/share/applications/marvolantica.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.marvolantica.Marvolantica.metainfo.xml" >"$work/appstream" ||
  { cat "$work/appstream" >&2; fail "appstreamcli refuses the metainfo"; }
for page in "$root"/usr/share/man/man6/*.6; do
  man --warnings -l "$page" >/dev/null 2>"$work/man-warnings" || true
  [ ! -s "$work/man-warnings" ] || { cat "$work/man-warnings" >&2; fail "$(basename "$page") has warnings"; }
done

# From an unrelated folder, with no other data folder to fall back on: the installed tree alone.
elsewhere="$work/elsewhere"
mkdir "$elsewhere"
printf 'key x\nwait 2\nkey a\nwait 10\nshot battle.png\nquit\n' >"$elsewhere/battle.txt"
(cd "$elsewhere" && env XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$work/none" \
  "$root/usr/bin/marvolantica-headless" --script battle.txt) || fail "the installed game did not play a battle"
[ -f "$elsewhere/battle.png" ] || fail "the installed game did not reach the battle"
"$root/usr/bin/marvolantica-headless" --version | grep -qE '^marvolantica [0-9]+\.[0-9]+\.[0-9]+' ||
  fail "the installed game's --version"
echo "check-install: $1 $2: all well"
