#!/bin/bash
# Builds both Windows targets and checks them under wine: the unit and end-to-end suites, the
# typical run byte for byte against the Linux build, and many typical runs in a row, none of
# which may hang. Every wine run has a time limit (tools/windows-run.sh).
#
# Usage: tools/windows-check.sh            (from anywhere in the tree; CI calls it from .ci/run)
#   INJGEN_WINEPREFIX    the wine prefix (default ~/.cache/injgen-wine; made on first use)
#   INJGEN_REPEATED_RUNS typical runs in a row of each Windows build (default 100)
#   INJGEN_JOBS          parallel builds and tests (default: the number of processors)
# Needs Debian's g++-mingw-w64-x86-64-posix, g++-mingw-w64-i686-posix, googletest, wine,
# wine64 and wine32:i386, and cmake and g++ as for the Linux build. Prints a line per check
# and ends with "N passed, N failed"; the exit status is 1 when any check failed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

jobs=${INJGEN_JOBS:-$(nproc)}
repeated_runs=${INJGEN_REPEATED_RUNS:-100}
export INJGEN_WINEPREFIX=${INJGEN_WINEPREFIX:-$HOME/.cache/injgen-wine}
export WINEPREFIX=$INJGEN_WINEPREFIX WINEDEBUG=-all
# A console program needs neither .NET nor the HTML engine, whose installers a new prefix
# would otherwise look for.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=d;mshtml=d}"

for tool in wine wineserver x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { echo "missing $tool: see the Windows section of README.md"; exit 2; }
done
[ -f /usr/src/googletest/CMakeLists.txt ] || { echo "missing /usr/src/googletest: apt-get install googletest"; exit 2; }

passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1: $2"; failed=$((failed + 1)); }
# step NAME COMMAND...: runs a command whose output is shown only when it fails.
step() {
  local name=$1 log
  shift
  log=$(mktemp)
  if "$@" >"$log" 2>&1; then pass "$name"; else fail "$name" "exit status $?"; tail -n 60 "$log"; fi
  rm -f "$log"
}
seconds() { echo $(( $(date +%s) - start )); }

start=$(date +%s)
# The prefix is made once (it takes a while), under a time limit of its own. Its server stays
# up while the checks run, so that no run pays for starting it, and is ended afterwards.
mkdir -p "$WINEPREFIX"
timeout 300 wineboot --init </dev/null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1
trap 'wineserver -k </dev/null >/dev/null 2>&1' EXIT
echo "wine prefix ready ($(seconds) s)"

# The two shipped programs, their test builds, and the harness of this machine with its wine
# part (which builds the Linux program too, for the comparison below).
for preset in windows-x64 windows-i686 windows-x64-test windows-i686-test; do
  step "build $preset" sh -c "cmake --preset $preset >/dev/null && cmake --build --preset $preset -j $jobs"
done
step "build windows-e2e" sh -c "cmake --preset windows-e2e >/dev/null &&
                                cmake --build build/windows-e2e -j $jobs --target injgen_e2e_tests injgen"
echo "built ($(seconds) s)"

# CTest's own limit is a second guard: each wine run has its own already.
for preset in windows-x64-test windows-i686-test windows-e2e; do
  step "tests $preset" ctest --preset "$preset" -j "$jobs" --timeout 600
done
echo "tests run ($(seconds) s)"

work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k </dev/null >/dev/null 2>&1' EXIT

# typical_run DIRECTORY PROGRAM [wine]: the bundled example in a fresh directory; leaves out,
# err and status there.
typical_run() {
  mkdir -p "$1"
  cp "$root/examples/params.txt" "$1/"
  if [ "${3:-}" = wine ]; then
    (cd "$1" && printf 'params.txt\r\n\r\n' | INJGEN_WINE_LIMIT=60 "$root/tools/windows-run.sh" "$2" >out 2>err
     echo $? >status)
  else
    (cd "$1" && printf 'params.txt\n\n' | timeout 60 "$2" >out 2>err; echo $? >status)
  fi
}

# The typical run leaves the same console output, error stream and files everywhere.
typical_run "$work/linux" "$root/build/windows-e2e/injgen"
for target in x64 i686; do
  typical_run "$work/$target" "$root/build/windows-$target/injgen.exe" wine
  differing=
  for file in out err inj.dat inj_origin.dat; do
    cmp -s "$work/linux/$file" "$work/$target/$file" || differing="$differing $file"
  done
  if [ -z "$differing" ] && [ "$(cat "$work/$target/status")" = 0 ] && [ "$(cat "$work/linux/status")" = 0 ]; then
    pass "typical run on Windows $target: byte for byte the Linux build's"
  else
    fail "typical run on Windows $target" "differs in:${differing:- nothing}, status $(cat "$work/$target/status")"
  fi
done

# Many typical runs in a row: each finishes within its limit and writes the same files.
for target in x64 i686; do
  finished=0
  for run in $(seq 1 "$repeated_runs"); do
    rm -rf "$work/repeat"
    typical_run "$work/repeat" "$root/build/windows-$target/injgen.exe" wine
    if [ "$(cat "$work/repeat/status")" = 0 ] && cmp -s "$work/linux/inj.dat" "$work/repeat/inj.dat" &&
       cmp -s "$work/linux/inj_origin.dat" "$work/repeat/inj_origin.dat"; then
      finished=$((finished + 1))
    else
      echo "  run $run: status $(cat "$work/repeat/status") (124: the time limit ended it)"
    fi
  done
  if [ "$finished" = "$repeated_runs" ]; then
    pass "$repeated_runs typical runs in a row on Windows $target, none hung"
  else
    fail "$repeated_runs typical runs in a row on Windows $target" "$finished finished as they should"
  fi
done
echo "done ($(seconds) s)"

echo "windows-check: $passed passed, $failed failed"
[ "$failed" = 0 ]
