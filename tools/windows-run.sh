#!/bin/sh
# Runs one Windows program of the build under wine, within a time limit: the emulator through
# which CTest starts the Windows test programs, and through which the scripts start injgen.exe.
#
# Usage: tools/windows-run.sh PROGRAM.exe [ARGUMENT...]
#   INJGEN_WINEPREFIX  the wine prefix (default: ~/.cache/injgen-wine, made on first use); under
#                      tools/windows-check.sh the check's own copy, whose server no other
#                      check ends
#   INJGEN_WINE_LIMIT  seconds the run may take before it is killed (default 300)
#   INJGEN_WINE_AT_TERMINAL=1  the run reads a terminal, and the caller limits its time: timeout
#                      would take it out of the terminal's foreground, where the terminal lets
#                      it read and sends it control-C, or pass control-C on a second time
# The exit status is the program's (its low 8 bits: wine keeps no more), or 124 when the time
# limit ended the run.
export WINEPREFIX="${INJGEN_WINEPREFIX:-$HOME/.cache/injgen-wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No dialogue box of wine's own: a crash must end the run, not wait for a click. The debugger
# stays off whatever else the caller's setting turns off.
case "${WINEDLLOVERRIDES:-}" in
  *winedbg.exe=d*) ;;
  "") export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d" ;;
  *) export WINEDLLOVERRIDES="winedbg.exe=d;$WINEDLLOVERRIDES" ;;
esac
[ "${INJGEN_WINE_AT_TERMINAL:-}" = 1 ] && exec wine "$@"
exec timeout --kill-after=10 "${INJGEN_WINE_LIMIT:-300}" wine "$@"
