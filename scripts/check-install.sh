#!/usr/bin/env bash
# Checks what a player gets, in one of three forms:
#   --tree BUILD_DIR    the tree `cmake --install` makes from a build, in a temporary DESTDIR;
#   --debs DIR          the three Debian packages in DIR (scripts/package.sh leaves them in
#                       build-package/): their fields, their files, lintian, and their contents
#                       unpacked together;
#   --apt DIR           those packages installed with apt-get on this machine, the game started
#                       from its desktop entry under Xvfb, then removed again (as root, and only
#                       where marvolantica is not installed already; not part of the test command,
#                       since it changes the machine).
# Every form must hold exactly the expected files, pass desktop-file-validate, appstreamcli (the
# catalogue composed from it keeping both languages) and the man page checks, and play a battle
# started from an unrelated folder on the installed data alone.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: $0 --tree BUILD_DIR | --debs DIR | --apt DIR" >&2; exit 2; }
fail() { echo "check-install: $*" >&2; exit 1; }
[ $# -eq 2 ] || usage
mode=$1 where=$2
for tool in desktop-file-validate appstreamcli file man groff; do
  command -v "$tool" >/dev/null || fail "$tool is missing: scripts/deps.sh test installs it"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
mkdir -p "$root"

# The folders of the programs and the data under the prefix, and the files each holds.
case "$mode" in
  --tree)
    cache="$where/CMakeCache.txt"
    [ -f "$cache" ] || fail "no CMake build in $where"
    bindir=$(sed -n 's/^MARVOLANTICA_INSTALL_BINDIR:[A-Z]*=//p' "$cache")
    datadir=$(sed -n 's/^MARVOLANTICA_INSTALL_DATADIR:[A-Z]*=//p' "$cache")
    manpage_suffix=""
    ;;
  --debs | --apt)
    bindir=games datadir=share/games/marvolantica manpage_suffix=.gz
    ;;
  *) usage ;;
esac
mandir=share/man

window_files="usr/$bindir/marvolantica
usr/share/applications/marvolantica.desktop
usr/$mandir/man6/marvolantica.6$manpage_suffix
usr/share/metainfo/org.marvolantica.marvolantica.metainfo.xml"
for size in 16 32 48 64 128 256; do
  window_files+=$'\n'"usr/share/icons/hicolor/${size}x${size}/apps/marvolantica.png"
done
tools_files="usr/$bindir/marvolantica-headless
usr/$bindir/marvolantica-shapes
usr/$mandir/man6/marvolantica-headless.6$manpage_suffix
usr/$mandir/man6/marvolantica-shapes.6$manpage_suffix"
data_files=""
for data in data/*.zel; do data_files+="usr/$datadir/$(basename "$data")"$'\n'; done
data_files=${data_files%$'\n'}

# Exactly the files in $2 (one a line) under the folder $1.
expect_files() {
  local actual
  actual=$(cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  if [ "$actual" != "$(LC_ALL=C sort <<<"$2")" ]; then
    diff <(LC_ALL=C sort <<<"$2") <(echo "$actual") >&2 || true
    fail "$3: the installed files differ from the expected ones (- expected, + installed)"
  fi
}

# The packages: names, fields, files, lintian; then unpacked together into $root.
check_debs() {
  command -v lintian >/dev/null || fail "lintian is missing: scripts/deps.sh package installs it"
  local version arch
  version=$(dpkg-parsechangelog -S Version)
  arch=$(dpkg --print-architecture)
  for package in marvolantica marvolantica-data marvolantica-tools; do
    local deb_arch=$arch files
    case $package in
      marvolantica) files=$window_files ;;
      marvolantica-data) files=$data_files deb_arch=all ;;
      marvolantica-tools) files=$tools_files ;;
    esac
    local deb="$where/${package}_${version}_${deb_arch}.deb"
    [ -f "$deb" ] || fail "no package $deb"
    [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "$deb: wrong Package field"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb: Version is not $version"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$deb_arch" ] || fail "$deb: Architecture is not $deb_arch"
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "$deb: Section is not games"
    local depends names
    depends=$(dpkg-deb -f "$deb" Depends)
    names=" $(sed -E 's/ *\([^)]*\)//g; s/,//g' <<<"$depends") "
    if [ "$package" != marvolantica-data ]; then
      # shlibdeps gives each library the version the programs need.
      for needed in libpng16-16 libc6 libstdc++6; do
        [[ "$depends" =~ (^|, )"$needed"\ \(\>=\ [^\)]+\) ]] || fail "$deb: Depends lacks a versioned $needed: $depends"
      done
      [[ "$depends" == *"marvolantica-data (= $version)"* ]] || fail "$deb: Depends lacks marvolantica-data (= $version)"
    fi
    case $package in
      marvolantica) [[ "$names" == *" libsdl2-2.0-0 "* ]] || fail "$deb: Depends lacks libsdl2-2.0-0" ;;
      *) [[ "$names" != *sdl* ]] || fail "$deb: pulls in SDL: $depends" ;;
    esac
    mkdir "$work/$package"
    dpkg-deb -x "$deb" "$work/$package"
    expect_files "$work/$package" "$files
usr/share/doc/$package/changelog.gz
usr/share/doc/$package/copyright" "$package"
    dpkg-deb -x "$deb" "$root"
    # No error and no warning; what lintian says besides is explained in HACKING.md.
    lintian --pedantic --display-experimental "$deb" >"$work/lintian" 2>&1 || true
    if grep -E '^[EW]: ' "$work/lintian" >&2; then fail "$deb: lintian has errors or warnings"; fi
    grep -E '^[A-Z]: ' "$work/lintian" | sed "s|^|check-install: lintian, $package: |" || true
  done
  # The whole build: the source package and the debug symbol packages with the rest.
  local changes="$where/marvolantica_${version}_${arch}.changes"
  [ -f "$changes" ] || fail "no $changes: scripts/package.sh makes a full build"
  grep -q "marvolantica_${version}.dsc\$" "$changes" || fail "$changes holds no source package"
  lintian --pedantic --display-experimental "$changes" >"$work/lintian" 2>&1 || true
  if grep -E '^[EW]: ' "$work/lintian" >&2; then fail "$changes: lintian has errors or warnings"; fi
  grep -E '^[A-Z]: ' "$work/lintian" | sed "s|^|check-install: lintian, the whole build: |" || true
}

# The packages installed by apt-get into this machine's /usr; removed again on the way out.
install_debs() {
  [ "$(id -u)" -eq 0 ] || fail "--apt installs into this machine: run it as root"
  for package in marvolantica marvolantica-data marvolantica-tools; do
    ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      fail "$package is installed already; this check would remove it"
  done
  scripts/deps.sh installed
  trap 'apt-get remove -y -qq --purge marvolantica marvolantica-data marvolantica-tools >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
  local version
  version=$(dpkg-parsechangelog -S Version)
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "$(realpath "$where")"/marvolantica{,-data,-tools}_"$version"_*.deb >/dev/null
  root=/
  # The game from its desktop entry, in a fresh home, with the PATH a Debian login gives.
  local exec home
  # (The entry's own Exec, the first: its Continue action has one of its own.)
  exec=$(sed -n 's/^Exec=//p' /usr/share/applications/marvolantica.desktop | head -n 1)
  local path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
  [ "$(PATH=$path; command -v "$exec" || true)" = "/usr/games/marvolantica" ] || fail "the desktop entry's $exec is not /usr/games/marvolantica"
  home="$work/home"
  mkdir -p "$home"
  cat >"$work/desktop.sh" <<EOF
cd "$home"
HOME="$home" PATH=$path $exec &
game=\$!
for i in \$(seq 50); do xdotool search --name Marvolantica >/dev/null 2>&1 && break; sleep 0.2; done
sleep 1
xdotool key x; sleep 0.5; xdotool key a; sleep 2
import -window root "$work/battle.png"
kill \$game 2>/dev/null || true
EOF
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/desktop.sh" 2>"$work/desktop.log" ||
    { cat "$work/desktop.log" >&2; fail "the game did not start from its desktop entry"; }
  ! grep -q "File not found" "$work/desktop.log" || { cat "$work/desktop.log" >&2; fail "the installed game did not find its data"; }
  mkdir -p build-package
  cp "$work/battle.png" build-package/installed-battle.png
  echo "check-install: the game started from its desktop entry; its battle is build-package/installed-battle.png"
}

case "$mode" in
  --tree) DESTDIR="$root" cmake --install "$where" --prefix /usr >/dev/null
    expect_files "$root" "$window_files
$tools_files
$data_files" "the installed tree" ;;
  --debs) check_debs ;;
  --apt) install_debs ;;
esac

for data in data/*.zel; do
  cmp -s "$data" "$root/usr/$datadir/$(basename "$data")" || fail "$data is not installed as it is"
done
for size in 16 32 48 64 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/marvolantica.png" | grep -q "PNG image data, $size x $size" ||
    fail "the ${size}x${size} icon is not a PNG of that size"
done

desktop-file-validate "$root/usr/share/applications/marvolantica.desktop"
metainfo="$root/usr/share/metainfo/org.marvolantica.marvolantica.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream" 2>&1 ||
  { cat "$work/appstream" >&2; fail "appstreamcli refuses the metainfo"; }
grep -Eq '^[EWI]: ' "$work/appstream" && { cat "$work/appstream" >&2; fail "appstreamcli has remarks on the metainfo"; }
# The catalogue a software centre reads, composed from the installed files: both languages kept.
if appstreamcli compose --help >/dev/null 2>&1; then
  appstreamcli compose --no-net --origin marvolantica --result-root="$work/compose" --data-dir="$work/compose/data" \
    --icons-dir="$work/compose/icons" --hints-dir="$work/compose/hints" "$root" >"$work/compose.log" 2>&1 ||
    { cat "$work/compose.log" >&2; fail "appstreamcli compose failed"; }
  catalogue=$(zcat "$work/compose/data/marvolantica.xml.gz")
  for lang in es; do
    grep -q "<description xml:lang=\"$lang\">" <<<"$catalogue" ||
      { echo "$catalogue" >&2; fail "the composed catalogue lost the description in $lang"; }
  done
else
  echo "check-install: appstreamcli compose is missing (appstream-compose): the catalogue is not checked" >&2
fi

# The man pages render without a warning, through man and through groff with tbl.
for page in "$root/usr/$mandir"/man6/marvolantica*.6*; do
  man --warnings -l "$page" >/dev/null 2>"$work/man-warnings" || true
  zcat -f "$page" | groff -t -man -ww -Wbreak -z 2>>"$work/man-warnings" || true
  [ ! -s "$work/man-warnings" ] || { cat "$work/man-warnings" >&2; fail "$(basename "$page") has warnings"; }
done

# From an unrelated folder, with no other data folder to fall back on: the installed tree alone.
elsewhere="$work/elsewhere"
mkdir "$elsewhere"
printf 'key x\nwait 2\nkey a\nwait 10\nshot battle.png\nquit\n' >"$elsewhere/battle.txt"
(cd "$elsewhere" && env XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$work/none" \
  "$root/usr/$bindir/marvolantica-headless" --script battle.txt) || fail "the installed game did not play a battle"
[ -f "$elsewhere/battle.png" ] || fail "the installed game did not reach the battle"
"$root/usr/$bindir/marvolantica-headless" --version | grep -qE '^marvolantica [0-9]+\.[0-9]+\.[0-9]+' ||
  fail "the installed game's --version"
# Debian's build gives the version alone, whether built from a checkout or from the tarball.
if [ "$mode" != --tree ]; then
  line=$("$root/usr/$bindir/marvolantica-headless" --version)
  [ "$line" = "marvolantica $(dpkg-parsechangelog -S Version)" ] || fail "the packaged --version is \"$line\""
fi
echo "check-install: $mode $where: all well"
