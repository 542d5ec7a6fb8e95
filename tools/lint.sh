#!/bin/bash
# Checks the tree as a maintainer leans on it: every C++ file of the tree formatted as
# .clang-format says, and clang-tidy clean (.clang-tidy) over the compile database of the test
# preset. Prints each finding and exits 1 when there is one.
#
# Usage: tools/lint.sh            (from anywhere in the tree; the README's test command runs it)
#   INJGEN_JOBS   parallel clang-tidy processes (default: the number of processors)
# Needs Debian's clang-format-14 and clang-tidy-14 (tools/install-debian-packages.sh test).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${INJGEN_JOBS:-$(nproc)}
for tool in clang-format-14 clang-tidy-14 run-clang-tidy-14; do
  command -v "$tool" >/dev/null || { echo "lint: missing $tool: apt-get install clang-format-14 clang-tidy-14"; exit 2; }
done

failed=0
# The files git keeps, the fuzz corpus aside (its inputs are data, whatever their names).
mapfile -t sources < <(git ls-files '*.cpp' '*.h' | grep -v '^fuzz/corpus/')

echo "lint: clang-format on ${#sources[@]} files"
if ! clang-format-14 --dry-run --Werror "${sources[@]}"; then
  echo "lint: FAILED: files not formatted as .clang-format says; clang-format-14 -i FILE formats one"
  failed=1
fi

# The compile database of the test preset, configured as the test workflow configures it.
cmake --preset test >/dev/null || { echo "lint: cmake --preset test failed"; exit 2; }
echo "lint: clang-tidy over build/test/compile_commands.json"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# run-clang-tidy colours its output whatever it is written to: the colours are dropped.
run-clang-tidy-14 -p build/test -j "$jobs" -quiet 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >"$log"
if grep -qE ': (warning|error): ' "$log"; then
  grep -E '^/.*: (warning|error): ' "$log" | sed "s|^$root/||" | sort -u
  echo "lint: FAILED: clang-tidy's findings above; fix each, or suppress it with NOLINT and the reason"
  failed=1
fi

if ((failed)); then exit 1; fi
echo "lint: passed"
