#!/bin/bash
# Runs the Windows build of injgen under wine beside the Linux build and compares what they leave.
#
# Usage: tools/windows-smoke.sh [WINDOWS_EXE [LINUX_EXE]]
#   defaults: build/windows/injgen.exe (cmake --preset windows) and build/release/injgen
#   (cmake --preset release). Needs wine (Debian's wine and wine64). Not part of the test suite.
# Each check prints "PASS name" or "FAIL name: why"; the last line counts them and the exit
# status is 1 when any failed.
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
windows_exe=$(realpath "${1:-$root/build/windows/injgen.exe}")
linux_exe=$(realpath "${2:-$root/build/release/injgen}")
for exe in "$windows_exe" "$linux_exe"; do
  [ -x "$exe" ] || { echo "missing $exe: build it first (see README.md, Windows)"; exit 2; }
done
command -v wine >/dev/null || { echo "wine is not installed (apt-get install -y wine wine64)"; exit 2; }

# A prefix of its own, kept between runs (creating one takes a while). Its server stays up while
# the checks run, so that no run's output carries wine's start-up messages, and is ended after
# them (with the system services it started).
export WINEPREFIX=${INJGEN_WINEPREFIX:-$HOME/.cache/injgen-wine}
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1

work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k </dev/null >/dev/null 2>&1' EXIT
passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1: $2"; failed=$((failed + 1)); }
same() { cmp -s "$2" "$3" && pass "$1" || fail "$1" "$(cmp "$2" "$3" 2>&1 | head -1)"; }

# fresh NAME: a new directory holding the example parameter file.
fresh() {
  mkdir -p "$work/$1"
  cp "$root/examples/params.txt" "$work/$1/"
  echo "$work/$1"
}

# run_windows DIR REPLY: runs the Windows build in DIR with REPLY piped in; leaves out, err and
# status (the full 32-bit exit status, which cmd reports as a signed number). The program is
# copied beside the files: wine would quote a path given to cmd a second time.
run_windows() {
  cp "$windows_exe" "$1/injgen.exe"
  (cd "$1" && printf '%b' "$2" | wine cmd /v:on /c "injgen.exe > out 2> err & echo !ERRORLEVEL!" 2>/dev/null |
    tr -d '\r' | tail -1 | awk '{ s = $1 + 0; if (s < 0) s += 4294967296; printf "%.0f\n", s }' > status)
}
run_linux() {
  (cd "$1" && printf '%b' "$2" | "$linux_exe" > out 2> err; echo $? > status)
}

# The typical run, over a former injection file longer than the new one: console output, the
# error stream and both files byte for byte, exit status 0.
lin=$(fresh typical-linux)
win=$(fresh typical-windows)
head -c 100000 /dev/zero | tr '\0' 'x' > "$lin/inj.dat"
cp "$lin/inj.dat" "$win/inj.dat"
run_linux "$lin" 'params.txt\n\n'
run_windows "$win" 'params.txt\r\n\r\n'
for file in out err inj.dat inj_origin.dat; do same "typical run: $file" "$lin/$file" "$win/$file"; done
[ "$(cat "$win/status")" = 0 ] && pass "typical run: status 0" || fail "typical run: status" "$(cat "$win/status")"

# A command at the closing pause runs through cmd.exe in the same console, then the prompt
# comes again.
win=$(fresh pause-windows)
run_windows "$win" 'params.txt\r\necho smoke at the pause\r\n\r\n'
prompts=$(grep -c '^Kelvaro Pause' "$win/out")
if grep -q '^smoke at the pause' "$win/out" && [ "$prompts" = 2 ] && [ "$(cat "$win/status")" = 0 ]; then
  pass "pause: command run, prompt again"
else
  fail "pause: command run, prompt again" "prompts $prompts, status $(cat "$win/status")"
fi

# A missing parameter file: 29 with the Windows full path, then the call-chain table.
lin=$(fresh missing-linux)
win=$(fresh missing-windows)
run_linux "$lin" 'absent.txt\n\n'
run_windows "$win" 'absent.txt\r\n\r\n'
same "missing file: console output" "$lin/out" "$win/out"
expected="kavrel: severe (29): file not found, unit 10, file $(winepath -w "$win" 2>/dev/null)\\absent.txt"
line1=$(head -1 "$win/err")
[ "$line1" = "$expected"$'\r\r' ] && pass "missing file: report line" || fail "missing file: report line" "$line1"
sed -n 2p "$win/err" | grep -q '^Image  *PC  *Routine  *Line  *Source' && pass "missing file: call-chain table" ||
  fail "missing file: call-chain table" "$(sed -n 2p "$win/err")"
[ "$(cat "$win/status")" = 3221225501 ] && pass "missing file: status 3221225501" ||
  fail "missing file: status" "$(cat "$win/status")"
[ ! -e "$win/inj.dat" ] && pass "missing file: no output file" || fail "missing file: no output file" "inj.dat exists"

# The output named as the parameter file, which channel 10 holds: the system line in the
# platform's words, then 30; the parameter file is unchanged.
win=$(fresh shared-windows)
sed 's/inj\.dat/params.txt/' "$root/examples/params.txt" > "$win/params.txt"
cp "$win/params.txt" "$work/shared-params.txt"
run_windows "$win" 'params.txt\r\n\r\n'
line1=$(sed -n 1p "$win/err")
line2=$(sed -n 2p "$win/err")
if [[ "$line1" == kavrel:\ ?*$'\r\r' && "$line1" != *"FormatMessage failed"* ]]; then
  pass "output is the parameter file: system line"
else
  fail "output is the parameter file: system line" "$line1"
fi
expected="kavrel: severe (30): open failure, unit 12, file $(winepath -w "$win" 2>/dev/null)\\params.txt"
[ "$line2" = "$expected"$'\r\r' ] && pass "output is the parameter file: report line" ||
  fail "output is the parameter file: report line" "$line2"
[ "$(cat "$win/status")" = 3221225502 ] && pass "output is the parameter file: status 3221225502" ||
  fail "output is the parameter file: status" "$(cat "$win/status")"
same "output is the parameter file: parameter file unchanged" "$work/shared-params.txt" "$win/params.txt"

# Console input that ends before the name: a closed pipe reads as the end of the input.
lin=$(fresh ended-linux)
win=$(fresh ended-windows)
run_linux "$lin" ''
run_windows "$win" ''
same "empty console input: report" <(head -1 "$lin/err") <(head -1 "$win/err")
[ "$(cat "$win/status")" = 3221225496 ] && pass "empty console input: status 3221225496" ||
  fail "empty console input: status" "$(cat "$win/status")"

# Standard output a pipe whose reader has gone: the system line, then 38 for CONOUT$.
win=$(fresh closed-pipe-windows)
(cd "$win" && { sleep 2; printf 'params.txt\r\n\r\n'; } | wine "$windows_exe" 2> err | head -c 10 > /dev/null)
line2=$(grep -a 'severe' "$win/err" | head -1)
if [[ "$(head -1 "$win/err")" == kavrel:\ ?*$'\r\r' && "$line2" == "kavrel: severe (38): error during write, unit -1, file CONOUT\$"$'\r\r' ]]; then
  pass "closed output pipe: system line and 38"
else
  fail "closed output pipe: system line and 38" "$(head -2 "$win/err" | tr '\r\n' '  ')"
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
