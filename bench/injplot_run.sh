#!/bin/bash
# Times injplot reading a typical injection file and drawing its picture, beside `wc -l`
# reading the same file, both from the page cache and on the same processors, and prints one
# table: for N = 10^6 and 10^7 (D = 0.01, plane xy) and files written with 5, 7 and 9 digits
# (`injgen --digits`), the lines, the distinct positions, the file's size, the median wall time
# of each, their ratio, and injplot's peak resident memory. Every timed run must print the same
# summary as the first: the figures do not depend on the threads.
#
# Usage: bench/injplot_run.sh [N ...]
#   DIGITS           the digits of the files (default: 5 7 9)
#   INJGEN, INJPLOT  the programs (default: build/bench/injgen and build/bench/injplot, built
#                    with the bench preset)
#   BENCH_DIR        where the files are made (default: build/bench-run); about 3.3 GB must be
#                    free there for N = 10^7
#   REPS             timed runs of each side per N (default 5); the table shows the medians
#   CPUS             the processors both sides run on, as taskset takes them (default 0,1: two
#                    cores); empty for no limit
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
injgen="${INJGEN:-$top/build/bench/injgen}"
injplot="${INJPLOT:-$top/build/bench/injplot}"
bench_dir="${BENCH_DIR:-$top/build/bench-run}"
reps="${REPS:-5}"
cpus="${CPUS-0,1}"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000 10000000)
read -r -a digits_list <<<"${DIGITS:-5 7 9}"

# shellcheck source=bench/timing.sh
. "$top/bench/timing.sh"
need_time bench/injplot_run.sh
pin=()
if [ -n "$cpus" ]; then
  command -v taskset >/dev/null || { echo "bench/injplot_run.sh needs taskset (util-linux), or CPUS=" >&2; exit 1; }
  pin=(taskset -c "$cpus")
fi
if [ ! -x "$injgen" ] || [ ! -x "$injplot" ]; then
  (cd "$top" && cmake --preset bench >/dev/null && cmake --build --preset bench >/dev/null)
fi
mkdir -p "$bench_dir"

# injgen writes two files of at most 162 bytes a point (9 digits).
largest=0
for n in "${sizes[@]}"; do [ "$n" -gt "$largest" ] && largest=$n; done
need_kb=$((largest * 2 * 162 / 1024 + 65536))
need_free_space bench/injplot_run.sh "$bench_dir" "$need_kb"

work="$(mktemp -d "$bench_dir/injplot.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# One timed run of COMMAND...; prints "seconds peak_kib". Standard output goes to $work/out.
time_run() {
  local start end
  start=$(now_ns)
  /usr/bin/time -f %M -o "$work/rss" "${pin[@]}" "$@" >"$work/out"
  end=$(now_ns)
  echo "$(( end - start )) $(cat "$work/rss")" | awk '{ printf "%.4f %d\n", $1 / 1e9, $2 }'
}

rows=()
for n in "${sizes[@]}"; do
  for digits in "${digits_list[@]}"; do
    printf '%s\n' "$n" xy 0.0 0.01 0.5 0.5 1.0 0.0 0.0 1.0e-5 300.0 1.0e-7 inj.dat >"$work/p.txt"
    (cd "$work" && "$injgen" -q --digits "$digits" -o inj.dat p.txt 2>/dev/null)
    rm -f "$work/inj_origin.dat"
    cat "$work/inj.dat" >/dev/null  # into the page cache, for both sides alike
    "$injplot" "$work/inj.dat" -o "$work/inj.svg" >"$work/first"
    # Counts are written with separators: 999,972.
    lines=$(awk '$1 == "points" { gsub(",", "", $2); print $2 }' "$work/first")
    repeated=$(awk '$1 == "repeated" { gsub(",", "", $3); print $3 }' "$work/first")
    distinct=$((lines - ${repeated:-0}))
    bytes=$(stat -c %s "$work/inj.dat")

    : >"$work/injplot.times"
    : >"$work/wc.times"
    : >"$work/rss.all"
    for ((r = 1; r <= reps; r++)); do
      # Alternate which side goes first, so that neither always runs on a warmer machine.
      if ((r % 2)); then
        time_run "$injplot" "$work/inj.dat" -o "$work/inj.svg" >"$work/one"
        cmp -s "$work/out" "$work/first" || { echo "bench/injplot_run.sh: a run printed another summary" >&2; exit 1; }
        time_run wc -l "$work/inj.dat" | awk '{ print $1 }' >>"$work/wc.times"
      else
        time_run wc -l "$work/inj.dat" | awk '{ print $1 }' >>"$work/wc.times"
        time_run "$injplot" "$work/inj.dat" -o "$work/inj.svg" >"$work/one"
        cmp -s "$work/out" "$work/first" || { echo "bench/injplot_run.sh: a run printed another summary" >&2; exit 1; }
      fi
      read -r seconds rss <"$work/one"
      echo "$seconds" >>"$work/injplot.times"
      echo "$rss" >>"$work/rss.all"
    done
    rm -f "$work/inj.dat" "$work/inj.svg"

    injplot_s=$(median <"$work/injplot.times")
    wc_s=$(median <"$work/wc.times")
    rss_kib=$(sort -n "$work/rss.all" | tail -1)
    rows+=("$(awk -v n="$n" -v d="$digits" -v l="$lines" -v p="$distinct" -v b="$bytes" -v i="$injplot_s" -v w="$wc_s" \
      -v r="$rss_kib" 'BEGIN {
      printf "| %d | %d | %d | %d | %.2f GB | %.2f s | %.2f s | %.1f | %.1f MiB |", n, d, l, p, b / 1e9, i, w, i / w, r / 1024
    }')")
  done
done

echo "injplot $(git -C "$top" rev-parse --short HEAD 2>/dev/null || echo '?'), processors ${cpus:-all} of $(nproc), medians of $reps runs"
echo
echo "| N | digits | points | distinct positions | inj.dat | injplot | wc -l | ratio | peak RSS |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
printf '%s\n' "${rows[@]}"
