#!/bin/bash
# SIGKILL at random moments of scripted runs over an earlier pair of files, counted: after each
# kill, every file at its final name must be the earlier one or the complete new one, and a
# temporary left behind must be recognisable by its name (.NAME.injgen-tmp-PID).
#
#   tools/scripted-kill-check.sh INJGEN [RUNS] [POINTS] [LONGEST_DELAY_MS]
set -u
shopt -s nullglob
injgen=$(realpath "$1"); runs=${2:-200}; points=${3:-300000}; longest=${4:-200}
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work"
params() { printf '%s\nxy\n0.0\n0.01\n0.5\n0.5\n1.0\n0.0\n0.0\n1.0e-5\n300.0\n1.0e-7\ninj.dat\n' "$1"; }
params 100 > earlier.txt; "$injgen" -q -o earlier.dat earlier.txt
params "$points" > p.txt; "$injgen" -q -o new.dat p.txt
broken=0; leftovers=0; unrecognised=0; killed=0
for ((i = 0; i < runs; i++)); do
  rm -rf run; mkdir run; cp earlier.dat run/inj.dat; cp earlier_origin.dat run/inj_origin.dat; cp p.txt run/
  (cd run && exec "$injgen" -q p.txt) & pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % longest)))"
  kill -KILL "$pid" 2>/dev/null && killed=$((killed + 1))
  wait "$pid" 2>/dev/null
  for f in inj inj_origin; do
    ref_old=earlier.dat ref_new=new.dat
    [ "$f" = inj_origin ] && ref_old=earlier_origin.dat ref_new=new_origin.dat
    cmp -s "run/$f.dat" "$ref_old" || cmp -s "run/$f.dat" "$ref_new" || { broken=$((broken + 1)); echo "broken: run $i $f.dat"; }
  done
  for left in run/.* ; do
    case "$left" in run/. | run/..) continue ;; esac
    leftovers=$((leftovers + 1))
    case "$(basename "$left")" in .inj.dat.injgen-tmp-* | .inj_origin.dat.injgen-tmp-*) ;; *) unrecognised=$((unrecognised + 1)); echo "unrecognised: $left" ;; esac
  done
  extra=$(ls run | grep -v -x -e inj.dat -e inj_origin.dat -e p.txt | wc -l)
  unrecognised=$((unrecognised + extra))
done
echo "runs $runs, killed before their end $killed, files broken $broken of $((2 * runs)), temporaries left $leftovers (unrecognisable $unrecognised)"
