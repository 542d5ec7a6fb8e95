#!/bin/bash
# Times whole runs of injgen against dd writing the same bytes into the same directory, and
# prints one table: for N = 10^5, 10^6 and 10^7 (D = 0.01, plane xy) and for each way of
# running, the wall time of injgen, the wall time of `dd bs=1M` copying files of the same size
# from the page cache, their ratio, and injgen's peak resident memory. The ways of running are
# the dialogue (`printf 'p.txt\n\n' | injgen`, five digits) and a scripted run with nine digits
# (`injgen -q --digits 9 p.txt`, records of 162 bytes instead of 126).
#
# Usage: bench/run.sh [N ...]
#   INJGEN     the program to time (default: build/bench/injgen, built with the bench preset)
#   BENCH_DIR  where the fresh directories are made (default: build/bench-run, on the disk
#              that holds the tree); about 10 GB must be free there for N = 10^7
#   REPS       timed runs of each side per N (default 5); the table shows the medians
#   RUNS       the ways of running, from "dialogue" and "digits9" (default: both); a program
#              without a command line (an earlier version) takes only "dialogue"
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
injgen="${INJGEN:-$top/build/bench/injgen}"
bench_dir="${BENCH_DIR:-$top/build/bench-run}"
reps="${REPS:-5}"
read -r -a runs <<<"${RUNS:-dialogue digits9}"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000 10000000)

# shellcheck source=bench/timing.sh
. "$top/bench/timing.sh"
need_time bench/run.sh
if [ ! -x "$injgen" ]; then
  (cd "$top" && cmake --preset bench >/dev/null && cmake --build --preset bench >/dev/null)
fi
mkdir -p "$bench_dir"

# Each point record is at most 162 bytes (nine digits) in each of the two files.
largest=0
for n in "${sizes[@]}"; do [ "$n" -gt "$largest" ] && largest=$n; done
need_kb=$((largest * 3 * 2 * 162 / 1024 + 65536))
need_free_space bench/run.sh "$bench_dir" "$need_kb"

work="$(mktemp -d "$bench_dir/run.XXXXXX")"
trap 'rm -rf "$work"' EXIT

parameters() {
  printf '%s\n' "$1" xy 0.0 0.01 0.5 0.5 1.0 0.0 0.0 1.0e-5 300.0 1.0e-7 inj.dat
}

# The command of a run of the way $1, in the directory that holds p.txt.
command_of() {
  case "$1" in
    dialogue) echo "printf 'p.txt\n\n' | '$injgen' >/dev/null" ;;
    digits9) echo "'$injgen' -q --digits 9 p.txt" ;;
    *) echo "bench/run.sh: no way of running called $1" >&2; exit 2 ;;
  esac
}

# One timed run of injgen of the way $2 in a fresh directory; prints "seconds peak_kib".
time_injgen() {
  local dir
  dir="$(mktemp -d "$work/injgen.XXXXXX")"
  parameters "$1" >"$dir/p.txt"
  sync
  local start end
  start=$(now_ns)
  # The warnings of a large disc go to a file, not between the lines of the table.
  (cd "$dir" && /usr/bin/time -f %M -o "$work/rss" sh -c "$(command_of "$2")" 2>"$work/warnings")
  end=$(now_ns)
  if ! cmp -s "$dir/inj.dat" "$work/source/inj.dat" || ! cmp -s "$dir/inj_origin.dat" "$work/source/inj_origin.dat"; then
    echo "bench/run.sh: a timed run wrote other bytes than the first run" >&2
    exit 1
  fi
  rm -rf "$dir"
  sync
  echo "$(( end - start )) $(cat "$work/rss")" | awk '{ printf "%.4f %d\n", $1 / 1e9, $2 }'
}

# One timed copy of the same bytes with dd into a fresh directory; prints seconds.
time_dd() {
  local dir
  dir="$(mktemp -d "$work/dd.XXXXXX")"
  sync
  local start end
  start=$(now_ns)
  # Under /usr/bin/time and sh as injgen is, so that both sides pay the same to start.
  /usr/bin/time -f %M -o "$work/rss.dd" sh -c "dd if='$work/source/inj.dat' of='$dir/inj.dat' bs=1M 2>/dev/null &&
    dd if='$work/source/inj_origin.dat' of='$dir/inj_origin.dat' bs=1M 2>/dev/null"
  end=$(now_ns)
  rm -rf "$dir"
  sync
  echo "$(( end - start ))" | awk '{ printf "%.4f\n", $1 / 1e9 }'
}

rows=()
for n in "${sizes[@]}"; do
for way in "${runs[@]}"; do
  # The first run makes the bytes that dd copies, and leaves them in the page cache.
  mkdir -p "$work/source"
  parameters "$n" >"$work/source/p.txt"
  (cd "$work/source" && sh -c "$(command_of "$way")" 2>"$work/warnings")
  cat "$work/source/inj.dat" "$work/source/inj_origin.dat" >/dev/null
  bytes=$(( $(stat -c %s "$work/source/inj.dat") + $(stat -c %s "$work/source/inj_origin.dat") ))
  record=126
  [ "$way" = digits9 ] && record=162
  points=$(( ($(stat -c %s "$work/source/inj.dat") - 48) / record ))

  : >"$work/injgen.times"
  : >"$work/dd.times"
  : >"$work/rss.all"
  for ((r = 1; r <= reps; r++)); do
    # Alternate which side goes first, so that neither always meets the other's write-back.
    if ((r % 2)); then
      time_injgen "$n" "$way" >"$work/one"
      time_dd >>"$work/dd.times"
    else
      time_dd >>"$work/dd.times"
      time_injgen "$n" "$way" >"$work/one"
    fi
    read -r seconds rss <"$work/one"
    echo "$seconds" >>"$work/injgen.times"
    echo "$rss" >>"$work/rss.all"
  done
  rm -rf "$work/source"
  sync

  injgen_s=$(median <"$work/injgen.times")
  dd_s=$(median <"$work/dd.times")
  rss_kib=$(sort -n "$work/rss.all" | tail -1)
  rows+=("$(awk -v n="$n" -v w="$way" -v p="$points" -v b="$bytes" -v i="$injgen_s" -v d="$dd_s" -v r="$rss_kib" 'BEGIN {
    budget = (32 * p + 16 * 1048576) / 1048576
    printf "| %d | %s | %d | %.1f MB | %.3f s | %.3f s | %.2f | %.1f MiB | %.1f MiB |", n, w, p, b / 1e6, i, d, i / d, r / 1024, budget
  }')")
done
done

echo "injgen $(git -C "$top" rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) cores, medians of $reps runs, output in $bench_dir"
echo
echo "| N | run | points | bytes written | injgen | dd bs=1M | ratio | peak RSS | 32 B/point + 16 MiB |"
echo "|---:|---|---:|---:|---:|---:|---:|---:|---:|"
printf '%s\n' "${rows[@]}"
