#!/bin/bash
# Builds both Windows targets and checks them under wine: what the programs import (nothing that
# Windows 7 lacks), the ZIP (its files, CR LF line ends, no text of the Linux side, its README's
# batch sweep), the unit and end-to-end suites, the typical run byte for byte
# against the Linux build (injgen's files, injplot's summary and picture of them), and many
# typical runs in a row, none of which may hang. Every wine run has a time limit
# (tools/windows-run.sh).
#
# Usage: tools/windows-check.sh            (from anywhere in the tree; CI calls it from .ci/run)
#   INJGEN_WINEPREFIX    the wine prefix that each check copies (default ~/.cache/injgen-wine;
#                        made on first use): a check runs in a copy of its own beside it,
#                        PREFIX.check-XXXXXX, with a wine server of its own, and removes the copy
#                        at its end, so that checks of two trees at once, or a developer's
#                        beside CI's, never end each other's server. A check that was killed
#                        outright leaves its copy behind, to be removed by hand. Two checks of
#                        one tree take turns: the second waits for the first.
#   INJGEN_REPEATED_RUNS typical runs in a row of each Windows build (default 100)
#   INJGEN_JOBS          parallel builds and tests (default: the number of processors)
# Needs Debian's g++-mingw-w64-x86-64-posix, g++-mingw-w64-i686-posix, googletest, wine,
# wine64, wine32:i386 and tmux (for the checks at a console), and cmake and g++ as for the
# Linux build. Prints a line per check and ends with "N passed, N failed"; the exit status is
# 1 when any check failed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Two checks of one tree would build into the same folders: the whole check holds a lock on
# the tree's build folder. flock holds it itself (-o), so that no program the check starts, the
# wine server above all, keeps it after the check.
tree_lock=$root/build/.windows-check.lock
if [ "${INJGEN_WINDOWS_CHECK_TREE:-}" != "$root" ]; then
  mkdir -p "$root/build"
  flock -n "$tree_lock" true || echo "windows-check: waiting for the other check of this tree to end"
  INJGEN_WINDOWS_CHECK_TREE=$root exec flock -o "$tree_lock" bash "$root/tools/windows-check.sh" "$@"
fi

jobs=${INJGEN_JOBS:-$(nproc)}
repeated_runs=${INJGEN_REPEATED_RUNS:-100}
template=${INJGEN_WINEPREFIX:-$HOME/.cache/injgen-wine}
export WINEDEBUG=-all
# A console program needs neither .NET nor the HTML engine, whose installers a new prefix
# would otherwise look for; and no program that crashes may open wine's debugger, which would
# wait for a click until the time limit (tools/windows-run.sh adds it to any setting too).
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winedbg.exe=d;mscoree=d;mshtml=d}"

for tool in wine wineserver flock x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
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
# One cleanup for every way out: what exists by then of the scratch folder, the terminal, the
# check's wine server and its prefix (once its server has ended). A signal ends the check
# through it too.
work=
terminal=
prefix=
cleanup() {
  [ -n "$work" ] && rm -rf "$work"
  [ -n "$terminal" ] && $terminal kill-server 2>/dev/null
  if [ -n "$prefix" ]; then
    WINEPREFIX=$prefix wineserver -k </dev/null >/dev/null 2>&1
    WINEPREFIX=$prefix timeout 60 wineserver -w </dev/null >/dev/null 2>&1
    rm -rf "$prefix"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# copy_prefix: makes the template prefix once (it takes a while, under a time limit of its
# own), and the check's own copy of it, both under a lock on the template (descriptor 9, which
# no wine program may inherit), so that no check copies a half-made prefix. The template's
# server is waited for, never ended: it writes the registry out as it ends.
copy_prefix() {
  mkdir -p "$(dirname "$template")" || return 1
  exec 9>"$template.lock" || return 1
  flock -w 900 9 || { echo "no lock on $template.lock within 15 minutes"; return 1; }
  if [ ! -f "$template/.injgen-made" ]; then
    mkdir -p "$template" || return 1
    if ! WINEPREFIX=$template timeout 300 wineboot --init </dev/null >/dev/null 2>&1 9>&-; then
      echo "wineboot could not make $template"
      exec 9>&-
      return 1
    fi
    WINEPREFIX=$template timeout 60 wineserver -w </dev/null >/dev/null 2>&1 9>&-
    touch "$template/.injgen-made"
  fi
  prefix=$(mktemp -d "$template.check-XXXXXX") && cp -a "$template/." "$prefix/"
  local status=$?
  exec 9>&-
  return $status
}
copy_prefix || { echo "windows-check: no wine prefix"; exit 2; }
# Everything below runs in the copy: windows-run.sh, CTest's emulator (which is windows-run.sh)
# and the end-to-end harness, which starts windows-run.sh, read INJGEN_WINEPREFIX. wineboot
# starts the copy's services with no stream of the check's: started by the first program
# instead, they would keep its error stream open, and the build's listing of a test program,
# which reads it to its end, would wait until its time limit. The server stays up while the
# checks run, so that no run pays for starting it.
export INJGEN_WINEPREFIX=$prefix WINEPREFIX=$prefix
timeout 300 wineboot --init </dev/null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1
echo "wine prefix $prefix ready ($(seconds) s)"

# The two shipped programs, their test builds, and the harness of this machine with its wine
# part (which builds the Linux program too, for the comparison below).
for preset in windows-x64 windows-i686 windows-x64-test windows-i686-test; do
  step "build $preset" sh -c "cmake --preset $preset >/dev/null && cmake --build --preset $preset -j $jobs"
done
step "build windows-e2e" sh -c "cmake --preset windows-e2e >/dev/null &&
                                cmake --build build/windows-e2e -j $jobs --target injgen_e2e_tests injgen_sweep_tests injgen injplot"
echo "built ($(seconds) s)"

# What the shipped programs import: no api-ms-win-* DLL (Windows 8 and later resolve those) and
# no function that Windows 7 lacks (tools/windows7-imports.txt lists each one checked). A
# program that imports a missing one does not start at all, before any dialogue.
# imports OBJDUMP PROGRAM: every imported function as dll!function, the DLL in lower case.
imports() {
  "$1" -p "$2" | awk '/DLL Name:/ { dll = tolower($3); next }
                      dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ { print dll "!" $3 }'
}
for target in x64:x86_64 i686:i686; do
  build=${target%%:*}
  objdump=${target##*:}-w64-mingw32-objdump
  for program in injgen injplot; do
    file="$root/build/windows-$build/$program.exe"
    found=$(imports "$objdump" "$file" 2>/dev/null | sort -u)
    unknown=$(printf '%s\n' "$found" | grep -v -x -F -f <(grep -v '^#' "$root/tools/windows7-imports.txt"))
    if [ -n "$found" ] && [ -z "$unknown" ]; then
      pass "$program.exe for $build imports only what Windows 7 has ($(printf '%s\n' "$found" | wc -l) functions)"
    else
      fail "$program.exe for $build imports" "${unknown:-nothing found}"
    fi
  done
done

# The ZIP as a Windows user finds it: one folder of the name README.txt gives, holding the
# programs, README.txt, the licence, the examples, the manual pages as text and the pictures
# the README shows; every other file text with CR LF line ends alone; and none of the Linux
# side's text left in its documents: a path of the Linux system, a signal's name, the package
# tools, the manual-page reader, a shell's commands, the Linux README.
version=$(sed -n 's/^project(injgen VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
linux_only='/bin/|/usr/|/dev/|/etc/|/home/|\bSIG[A-Z0-9]+\b|\bDebian\b|apt-get|\bdpkg\b|\bsudo\b|as root|\bnohup\b'
linux_only+='|\bman (-l|injgen|injplot)\b|\b(injgen|injplot)\(1\)|\bsh -c\b|\bsed |mkdir -p|\bprintf |README\.md'
# zip_folder TARGET: the folder that the ZIP of windows-TARGET unpacks into, under the check's
# scratch folder; each call packs and unpacks the ZIP anew.
zip_folder() {
  local build="$root/build/windows-$1" unpacked="$work/zip-$1"
  (cd "$build" && rm -f injgen-*.zip && cpack -G ZIP >/dev/null) || return 1
  rm -rf "$unpacked" && mkdir -p "$unpacked" && (cd "$unpacked" && cmake -E tar xf "$build"/injgen-*.zip) || return 1
  echo "$unpacked/injgen-$version-$([ "$1" = x64 ] && echo win64 || echo win32)"
}
zip_for_windows_users() {
  local folder file shown problems=0
  folder=$(zip_folder "$1") || return 1
  [ -d "$folder" ] || { echo "the ZIP does not unpack into ${folder##*/}, as README.txt says"; return 1; }
  for file in injgen.exe injplot.exe README.txt LICENSE.txt examples/params.txt examples/hollow-cone.toml \
              examples/slot.toml examples/two-nozzles.toml injgen-manual.txt injplot-manual.txt \
              docs/typical-run.svg docs/large-run-5-and-9-digits.svg; do
    [ -f "$folder/$file" ] || { echo "the ZIP lacks $file"; problems=1; }
  done
  while IFS= read -r file; do
    shown=${file#"$folder"/}
    case $shown in *.exe) continue ;; esac
    if [ "$(tr -d '\000' <"$file" | wc -c)" != "$(wc -c <"$file")" ]; then
      echo "$shown: not a text file"; problems=1; continue
    fi
    # A line feed without its carriage return, or a last line without its end.
    if LC_ALL=C grep -qv $'\r$' "$file" || [ "$(tail -c 1 "$file" | od -An -tx1 | tr -d ' ')" != 0a ]; then
      echo "$shown: a line that does not end in CR LF, as line $(LC_ALL=C grep -nv $'\r$' "$file" | head -n 1 | cut -d: -f1)"
      problems=1
    fi
    case $shown in *.svg) continue ;; esac
    if LC_ALL=C grep -qE "$linux_only" "$file"; then
      echo "$shown: text of the Linux side:"; LC_ALL=C grep -nE "$linux_only" "$file" | head -n 5; problems=1
    fi
  done < <(find "$folder" -type f | sort)
  return $problems
}
# The README's batch sweep as it stands there, run by wine's cmd with the ZIP's folder on the
# PATH over small numbers of points, one of them 0, which a run refuses: the batch stops there
# with that run's status, 1, and the failure's line; the runs before it are the Linux build's
# for the same parameter file, and none is made after it.
readme_sweep() {
  local folder dir n status
  folder=$(zip_folder "$1") || return 1
  dir=$work/sweep-$1
  rm -rf "$dir" && mkdir -p "$dir" && cp "$folder/examples/params.txt" "$dir/"
  # From its first line to the end of its subroutine, the second goto :eof.
  awk '/^  @echo off\r$/ { on = 1 } on { print } on && /^  goto :eof\r$/ && ++gotos == 2 { exit }' "$folder/README.txt" |
    sed 's/^  //; s/(1000 10000 100000 1000000)/(100 2000 0 300)/' >"$dir/sweep.bat"
  grep -q '(100 2000 0 300)' "$dir/sweep.bat" || { echo "no sweep over 1000 10000 100000 1000000 in README.txt"; return 1; }
  (cd "$dir" && INJGEN_WINE_LIMIT=120 "$root/tools/windows-run.sh" cmd /c "set PATH=%PATH%;Z:${folder//\//\\}& sweep.bat" \
     >out 2>err)
  status=$?
  [ "$status" = 1 ] && grep -q 'N = 0 failed' "$dir/err" || { echo "sweep.bat: status $status"; cat "$dir/out" "$dir/err"; return 1; }
  [ ! -e "$dir/runs/0/inj.dat" ] && [ ! -e "$dir/runs/300" ] || { echo "sweep.bat went on after N = 0"; return 1; }
  for n in 100 2000; do
    mkdir -p "$dir/linux-$n" && cp "$dir/runs/$n/params.txt" "$dir/linux-$n/" || return 1
    (cd "$dir/linux-$n" && "$root/build/windows-e2e/injgen" -q --digits 9 -o inj.dat params.txt) || return 1
    for file in inj.dat inj_origin.dat; do
      cmp "$dir/linux-$n/$file" "$dir/runs/$n/$file" || return 1
    done
  done
}
work=$(mktemp -d)
for target in x64 i686; do
  step "ZIP of Windows $target: the documents of a Windows user, CR LF, no Linux text" zip_for_windows_users "$target"
  step "ZIP of Windows $target: README.txt's batch sweep under cmd" readme_sweep "$target"
done

# CTest's own limit is a second guard: each wine run has its own already.
for preset in windows-x64-test windows-i686-test windows-e2e; do
  step "tests $preset" ctest --preset "$preset" -j "$jobs" --timeout 600
done
echo "tests run ($(seconds) s)"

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

# injplot reads a file's blocks on threads of its own: on Windows its summary of the typical
# pair and its picture are the Linux build's, byte for byte (but for the CR of each line end on
# standard output).
(cd "$work/linux" && "$root/build/windows-e2e/injplot" inj.dat inj_origin.dat -o both.svg >plot 2>&1)
for target in x64 i686; do
  (cd "$work/$target" && INJGEN_WINE_LIMIT=60 "$root/tools/windows-run.sh" "$root/build/windows-$target/injplot.exe" \
     inj.dat inj_origin.dat -o both.svg >plot 2>&1; echo $? >plot-status)
  if [ "$(cat "$work/$target/plot-status")" = 0 ] && tr -d '\r' <"$work/$target/plot" | cmp -s - "$work/linux/plot" &&
     cmp -s "$work/$target/both.svg" "$work/linux/both.svg"; then
    pass "injplot on Windows $target: the typical pair's summary and picture byte for byte the Linux build's"
  else
    fail "injplot on Windows $target" "status $(cat "$work/$target/plot-status"); $(head -c 300 "$work/$target/plot")"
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

# A console of the terminal's own, rather than pipes: tmux gives wine a terminal, and wine the
# program a console on it. The keys are typed as a user types them, control-C included.
terminal="tmux -L injgen-windows-check-$$"
# shows SESSION TEXT: true once the terminal shows TEXT; false after a minute (a guard
# against a hang, not a timing).
shows() {
  for _ in $(seq 1 600); do
    $terminal capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  return 1
}
# console_run SESSION DIRECTORY PROGRAM: starts PROGRAM in the terminal and shows the low 8 bits
# of its exit status as EXIT= (cmd.exe, which shows the whole status, is ended by control-C
# itself at a console). The check ends the terminal when it is done, or once a minute has gone
# by without what it waits for: that is the run's time limit (the hang-up is the console's
# window-CLOSE), and the end of the wine server ends whatever is left.
console_run() {
  mkdir -p "$2"
  cp "$root/examples/params.txt" "$2/"
  $terminal new-session -d -s "$1" -x 120 -y 50 \
    "cd '$2' && INJGEN_WINE_AT_TERMINAL=1 '$root/tools/windows-run.sh' '$3'; echo EXIT=\$?; sleep 600"
}
if command -v tmux >/dev/null; then
  for target in x64 i686; do
    program="$root/build/windows-$target/injgen.exe"
    # The dialogue typed at the console, a command at the pause, then control-C there: the
    # work is complete, status 0.
    console_run "$target-pause" "$work/console-$target" "$program"
    if shows "$target-pause" "What is the input file name?" && $terminal send-keys -t "$target-pause" "params.txt" Enter &&
       shows "$target-pause" "Kelvaro Pause" && $terminal send-keys -t "$target-pause" "echo typed at the pause" Enter &&
       shows "$target-pause" "typed at the pause" && $terminal send-keys -t "$target-pause" C-c &&
       shows "$target-pause" "EXIT=" && shows "$target-pause" "program aborting due to control-C event" &&
       shows "$target-pause" "EXIT=0" && cmp -s "$work/linux/inj.dat" "$work/console-$target/inj.dat" &&
       cmp -s "$work/linux/inj_origin.dat" "$work/console-$target/inj_origin.dat"; then
      pass "console on Windows $target: dialogue, pause command, control-C at the pause ends with 0"
    else
      fail "console on Windows $target" "$($terminal capture-pane -p -t "$target-pause" | grep -v '^$' | tail -n 5)"
    fi
    $terminal kill-session -t "$target-pause"
    # Control-C before the pause: the status of a program cut off by it, STATUS_CONTROL_C_EXIT
    # (0xC000013A, whose low 8 bits are 58).
    console_run "$target-prompt" "$work/prompt-$target" "$program"
    if shows "$target-prompt" "What is the input file name?" && $terminal send-keys -t "$target-prompt" C-c &&
       shows "$target-prompt" "EXIT=" && shows "$target-prompt" "program aborting due to control-C event" &&
       shows "$target-prompt" "EXIT=58"; then
      pass "console on Windows $target: control-C at the prompt ends with STATUS_CONTROL_C_EXIT"
    else
      fail "console on Windows $target, control-C at the prompt" \
        "$($terminal capture-pane -p -t "$target-prompt" | grep -v '^$' | tail -n 5)"
    fi
    $terminal kill-session -t "$target-prompt"
  done
else
  echo "SKIP the console checks: tmux is not installed"
fi
echo "done ($(seconds) s)"

echo "windows-check: $passed passed, $failed failed"
[ "$failed" = 0 ]
