#!/usr/bin/env bash
# Checks that what the documents tell a reader to type still exists, so that they cannot drift
# from the tree: every script (and each of its options and task words), every program option
# and subcommand (against the program's own --help), every preset, CMake option and variable,
# every path in the repository and every build folder, every man page, and every link and
# anchor between the documents. It reads the code spans (`...`) and the indented command lines
# of each FILE; options of other tools (cmake's own, apt's) are theirs, and are not checked.
# Usage: tests/docs/check-documents.sh SOURCE_DIR BUILD_DIR FILE...   exit 1 naming each fault
set -uo pipefail
[ $# -ge 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR FILE..." >&2; exit 2; }
source_dir=$(cd "$1" && pwd) build_dir=$(cd "$2" && pwd)
shift 2
faults=0
fault() {
  echo "$where: $*" >&2
  faults=$((faults + 1))
}

# The build folders: the presets' and those the scripts make.
build_folders=" $(grep -o '"binaryDir": "${sourceDir}/[^"/]*' "$source_dir/CMakePresets.json" | sed 's|.*/||' | tr '\n' ' ')"
build_folders+="$(grep -hoE '(^|[ "=$/{}])build-[a-z]+/' "$source_dir"/scripts/*.sh | grep -oE 'build-[a-z]+' | sort -u | tr '\n' ' ')"
build_folders=" $(tr ' ' '\n' <<<"$build_folders" | sort -u | tr '\n' ' ')"
presets=" $(grep -o '"name": "[^"]*"' "$source_dir/CMakePresets.json" | sed 's/.*: "//; s/"$//' | sort -u | tr '\n' ' ')"
cmake_files=$(find "$source_dir" -name CMakeLists.txt -not -path "$source_dir/build*" -not -path "$source_dir/obj-*" \
  -not -path '*/node_modules/*'
  find "$source_dir/cmake" -name '*.cmake')
declare -A help_of

# --help of one of our programs, from the build (empty when the build has not that program).
program_help() {
  local name=$1 path
  if [ -z "${help_of[$name]+set}" ]; then
    path=$(find "$build_dir" -maxdepth 2 -type f -name "$name" -perm -u+x | head -1)
    help_of[$name]=$([ -n "$path" ] && "$path" --help 2>/dev/null)
  fi
  printf '%s' "${help_of[$name]}"
}

# A target the build defines under this name (a program, a tool, a test).
is_target() {
  grep -qE "add_executable\(\s*$1[ )]|add_custom_target\(\s*$1[ )]|OUTPUT_NAME\s+$1[ )]|add_test\(NAME $1 " $cmake_files
}

# One path-like word: in the repository, or under a build folder.
check_path() {
  local word=$1 top
  word=${word%%[,.;:)]}
  word=${word%/}
  [[ "$word" == */* || -e "$source_dir/$word" || "$word" == *.md ]] || return 0
  # Placeholders and patterns that stand for a family of names are not names themselves.
  [[ "$word" =~ [A-Z]{3,}|\<|…|\.\.\.|\{|^\$|^~|^/|^-|://|^\.\.?/ ]] && [[ ! "$word" =~ ^(README|HACKING|NEWS|CONVENTIONS|LICENSE) ]] && return 0
  top=${word%%/*}
  if [[ " $build_folders " == *" $top "* ]]; then
    local last=${word##*/}
    # A program in a build folder is one the build defines.
    if [[ "$word" == */* && "$last" =~ ^marvolantica[a-z-]*$ ]] && ! is_target "$last"; then
      fault "$word: the build makes no $last"
    fi
    return 0
  fi
  [[ "$top" == build* ]] && { fault "$word: no build folder $top (CMakePresets.json and scripts/ make$build_folders)"; return 0; }
  [ -e "$source_dir/$top" ] || return 0
  # shellcheck disable=SC2086 # a pattern in the document is expanded on purpose
  compgen -G "$source_dir/$word" >/dev/null || fault "$word: no such file in the repository"
}

# One command line: its command, and what it hands to it.
check_command() {
  local -a words
  read -r -a words <<<"$1"
  [ ${#words[@]} -gt 0 ] || return 0
  local first=${words[0]} i
  [ "$first" = sudo ] && { words=("${words[@]:1}"); first=${words[0]:-}; }
  case "$first" in
    scripts/*.sh)
      local script="$source_dir/$first"
      [ -x "$script" ] || { fault "$first: no such script"; return 0; }
      for ((i = 1; i < ${#words[@]}; i++)); do
        local word=${words[i]}
        word=${word#[}
        word=${word%]}
        if [[ "$word" =~ ^--?[a-z][a-z-]*$ ]]; then
          grep -q -- "$word" "$script" || fault "$first has no option $word"
        elif [ "$first" = scripts/deps.sh ] && [[ "$word" =~ ^[a-z]+(\|[a-z]+)*$ ]]; then
          local group
          for group in ${word//|/ }; do
            grep -qE "^ *$group\)" "$script" || fault "scripts/deps.sh has no task $group"
          done
        fi
      done
      ;;
    marvolantica | marvolantica-headless | marvolantica-shapes | */marvolantica | */marvolantica-headless | \
      */marvolantica-shapes)
      local name=${first##*/} help
      help=$(program_help "$name")
      [ -n "$help" ] || return 0 # a build without it (the window host is optional)
      for ((i = 1; i < ${#words[@]}; i++)); do
        local word=${words[i]}
        word=${word#[}
        word=${word%]}
        word=${word%%=*}
        if [[ "$word" =~ ^--[a-z][a-z-]*$ ]]; then
          grep -q -- "$word\b" <<<"$help" || fault "$name has no option $word (see $name --help)"
        elif [ "$name" = marvolantica-shapes ] && [ "$i" -eq 1 ] && [[ "$word" =~ ^[a-z]+$ ]]; then
          grep -qE "^  $word\b" <<<"$help" || fault "marvolantica-shapes has no command $word"
        fi
      done
      ;;
    man)
      local page
      for page in "${words[@]:1}"; do
        [[ "$page" =~ ^marvolantica ]] || continue
        [ -f "$source_dir/packaging/$page.6.in" ] || fault "man $page: no such man page in packaging/"
      done
      ;;
  esac
  # Presets by name, wherever a cmake or ctest command names one.
  for ((i = 0; i + 1 < ${#words[@]}; i++)); do
    if [ "${words[i]}" = --preset ] && [[ " $presets " != *" ${words[i + 1]} "* ]]; then
      fault "no preset ${words[i + 1]} in CMakePresets.json (there are:$presets)"
    fi
  done
  for word in "${words[@]}"; do
    case "$word" in
      -DMARVOLANTICA_* | MARVOLANTICA_*)
        local variable=${word#-D}
        variable=${variable%%=*}
        variable=${variable%%[^A-Z0-9_]*}
        # A CMake option, or an environment variable a program or script reads.
        grep -qw "$variable" $cmake_files ||
          grep -rqw --include='*.cpp' --include='*.h' --include='*.sh' "$variable" "$source_dir"/{src,tools,bench,scripts} ||
          fault "$variable: no such CMake option, nor a variable a program or script reads"
        ;;
      [A-Z]*=*)
        # A variable set for a command: one our scripts or programs read (or the system's).
        local variable=${word%%=*}
        [[ "$variable" =~ ^(XDG_|SDL_|DEB_|HOME$|PATH$|LANG$|DISPLAY$|WAYLAND_|CC$|CXX$) ]] ||
          grep -rqw --include='*.cpp' --include='*.h' --include='*.sh' --include='*.cmake' --include=rules \
            "$variable" "$source_dir"/{src,tools,bench,scripts,cmake,debian} ||
          fault "$variable: no script or program reads it"
        check_command "${word#*=}"
        ;;
      *) check_path "$word" ;;
    esac
  done
}

# Every heading's anchor in a Markdown file, one a line, as GitHub makes them.
anchors() {
  sed -n 's/^#\+ \+//p' "$1" | tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

check_links() {
  local file=$1 target path anchor
  while IFS= read -r target; do
    [[ "$target" =~ ^(https?|mailto): ]] && continue
    path=${target%%#*}
    anchor=${target#"$path"}
    anchor=${anchor#\#}
    if [ -n "$path" ]; then
      [ -e "$(dirname "$file")/$path" ] || { fault "link to $path: no such file"; continue; }
    else
      path=$(basename "$file")
    fi
    if [ -n "$anchor" ] && [[ "$path" == *.md ]]; then
      anchors "$(dirname "$file")/$path" | grep -qx -- "$anchor" || fault "link to $target: no such heading"
    fi
  done < <(grep -o '](\([^)]*\))' "$file" | sed 's/^](//; s/)$//'
    grep -o '<img src="[^"]*"' "$file" | sed 's/^<img src="//; s/"$//')
}

for file in "$@"; do
  [ -f "$file" ] || { echo "$file: no such document" >&2; faults=$((faults + 1)); continue; }
  where=$(realpath --relative-to="$source_dir" "$file")
  check_links "$file"
  # Code spans, and the indented command lines of code blocks (the lines of a generated usage
  # block start with "usage:" and are the program's own).
  in_fence=0
  while IFS= read -r line; do
    if [[ "$line" =~ ^\`\`\` ]]; then in_fence=$((1 - in_fence)); continue; fi
    if [ $in_fence -eq 1 ] || [[ "$line" =~ ^\ {4}[A-Za-z./] && ! "$line" =~ ^\ {4}(usage:|\[|#) ]]; then
      command=${line%%#*}
      check_command "$command"
      continue
    fi
    while IFS= read -r span; do
      span=${span#\`}
      span=${span%\`}
      check_command "$span"
    done < <(grep -o '`[^`]*`' <<<"$line")
  done <"$file"
done
if [ $faults -ne 0 ]; then
  echo "check-documents: $faults things the documents name do not exist as named" >&2
  exit 1
fi
echo "check-documents: every command, option, path and link of $# documents exists"
