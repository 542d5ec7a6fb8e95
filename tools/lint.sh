#!/bin/bash
# Checks the tree as a maintainer leans on it: every C++ file of the tree formatted as
# .clang-format says, and clang-tidy clean (.clang-tidy) over every compile database of what
# the tree builds: the test preset (the program, its test build, the tests and injplot), the
# 64-bit Windows test build (mingw-w64: src/platform/windows/ and the Windows side of the rest),
# the fuzz targets and the benchmarks. Prints each finding and exits 1 when there is one.
#
# Usage: tools/lint.sh                  the whole tree (the README's test command runs it)
#        tools/lint.sh --changed BASE   a quick pass over a change: the C++ files that differ
#                                       between the working tree and its merge base with BASE
#                                       (untracked ones too), and the sources that include a
#                                       changed header directly
#   INJGEN_JOBS   parallel clang-tidy processes (default: the number of processors)
# Needs Debian's clang-format-14, clang-tidy-14 and clang-14, and the Windows builds' mingw-w64
# (tools/install-debian-packages.sh test). The databases other than the test preset's are
# configured in build/lint/, apart from the folders that builds and checks use.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${INJGEN_JOBS:-$(nproc)}
usage() {
  echo "usage: tools/lint.sh [--changed BASE]" >&2
  exit 2
}
base=
case "${1:-}" in
  "") ;;
  --changed) [ $# -eq 2 ] || usage; base=$2 ;;
  *) usage ;;
esac
for tool in clang-format-14 clang-tidy-14 run-clang-tidy-14 clang++-14 x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { echo "lint: missing $tool: sh tools/install-debian-packages.sh test"; exit 2; }
done

# The files git keeps, the fuzz corpus aside (its inputs are data, whatever their names); or,
# for --changed, those of them and of the untracked files that the change touched.
mapfile -t sources < <(git ls-files '*.cpp' '*.h' | grep -v '^fuzz/corpus/')
if [ -n "$base" ]; then
  fork=$(git merge-base "$base" HEAD) || { echo "lint: no merge base with $base"; exit 2; }
  mapfile -t sources < <({ git diff --name-only --diff-filter=d "$fork" -- '*.cpp' '*.h'
                           git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } |
                         grep -v '^fuzz/corpus/' | sort -u)
  echo "lint: ${#sources[@]} C++ files changed since $(git rev-parse --short "$fork")"
  ((${#sources[@]})) || { echo "lint: passed"; exit 0; }
fi

# escaped TEXT: TEXT as an extended regular expression that matches it alone.
escaped() { sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1"; }

failed=0
echo "lint: clang-format on ${#sources[@]} files"
if ! clang-format-14 --dry-run --Werror "${sources[@]}"; then
  echo "lint: FAILED: files not formatted as .clang-format says; clang-format-14 -i FILE formats one"
  failed=1
fi

# What clang-tidy analyses: every source of a database, or for --changed the changed sources
# and those that include a changed header by its name.
if [ -n "$base" ]; then
  analysed=()
  for file in "${sources[@]}"; do
    case "$file" in
      *.cpp) analysed+=("$file") ;;
      *.h) mapfile -t -O "${#analysed[@]}" analysed < <(git grep -l -E "[\"/]$(escaped "$(basename "$file")")\"" -- '*.cpp') ;;
    esac
  done
  mapfile -t analysed < <(printf '%s\n' "${analysed[@]}" | sort -u)
  ((${#analysed[@]})) || { ((failed)) && exit 1; echo "lint: passed"; exit 0; }
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# tidy NAME BUILD_FOLDER [ONLY_UNDER] [ARGUMENT...]: clang-tidy over the database of BUILD_FOLDER
# (its files under the folder ONLY_UNDER alone when that is given), with more arguments for
# each compile. run-clang-tidy takes regular expressions of the files' full names.
tidy() {
  local name=$1 build=$2 under=${3:-} selected=() file
  shift 3
  if [ -n "$base" ]; then
    for file in "${analysed[@]}"; do
      [[ $file == "$under"* ]] && grep -qF "\"file\": \"$root/$file\"" "$build/compile_commands.json" &&
        selected+=("^$(escaped "$root/$file")\$")
    done
    ((${#selected[@]})) || return 0
  elif [ -n "$under" ]; then
    selected=("^$(escaped "$root/$under")")
  fi
  echo "lint: clang-tidy over $build/compile_commands.json ($name${under:+, $under only})"
  # run-clang-tidy colours its output whatever it is written to: the colours are dropped.
  run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "$@" "${selected[@]}" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >"$log"
  local status=$?
  if grep -qE ': (warning|error): ' "$log"; then
    grep -E '^/.*: (warning|error): ' "$log" | sed "s|^$root/||" | sort -u
    echo "lint: FAILED: clang-tidy's findings above ($name); fix each, or suppress it with NOLINT and the reason"
    failed=1
  elif ((status)); then
    # A file that clang-tidy could not process at all is a failure too, never a pass.
    tail -n 20 "$log"
    echo "lint: FAILED: clang-tidy ended with status $status ($name)"
    failed=1
  fi
}
# configure PRESET [FOLDER]: the preset configured as its workflow configures it, into FOLDER.
configure() {
  cmake --preset "$1" ${2:+-B "$2"} >/dev/null || { echo "lint: cmake --preset $1 failed"; exit 2; }
}

# The test preset, as the test workflow configures it: the program, its test build, the tests.
configure test
tidy "the test preset" build/test ""

# The Windows side: the 64-bit test build, as mingw-w64 compiles it. clang takes the target
# and mingw-w64's headers, in the compiler's own order, from that compiler, and no header of
# this machine's own: gcc's internal folders (its builtins, which clang has itself) aside.
configure windows-x64-test build/lint/windows-x64-test
mingw=$(python3 -c 'import json, shlex, sys; print(shlex.split(json.load(open(sys.argv[1]))[0]["command"])[0])' \
        build/lint/windows-x64-test/compile_commands.json)
[ -x "$mingw" ] || { echo "lint: no compiler in build/lint/windows-x64-test/compile_commands.json"; exit 2; }
windows_arguments=(-extra-arg=--target="$("$mingw" -dumpmachine)" -extra-arg=-nostdlibinc)
while read -r folder; do
  windows_arguments+=(-extra-arg=-isystem"$folder")
done < <("$mingw" -xc++ -E -v /dev/null 2>&1 >/dev/null | sed -n '/^#include <...> search starts here:/,/^End of search list/p' |
         sed -n 's/^ //p' | grep -vE '/lib/gcc/[^/]+/[^/]+/include(-fixed)?$')
tidy "Windows x64" build/lint/windows-x64-test "" "${windows_arguments[@]}"

# The fuzz targets and the benchmarks: the libraries under them are the test preset's, compiled
# for this machine alike, so only their own folders are analysed again.
configure fuzz build/lint/fuzz
tidy "the fuzz targets" build/lint/fuzz fuzz/
configure bench build/lint/bench
tidy "the benchmarks" build/lint/bench bench/

if ((failed)); then exit 1; fi
echo "lint: passed"
