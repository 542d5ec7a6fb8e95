#!/bin/bash
# Times design runs of 10^7 streams against dd writing the same bytes into the same directory,
# beside a parameter-file run of 10^7 points, and prints one table: for each way of running, the
# files written, their bytes, the wall time of injgen, the wall time of `dd bs=1M` copying files
# of the same sizes from the page cache, their ratio, and injgen's peak resident memory. Every
# way writes nine digits, so that each file is written at its full width:
#   params      injgen -q --digits 9 p.txt: a disc of 10^7 points (D = 0.01, plane xy), two files
#   points1e7   its design (injgen --design-of) with nine digits: 10^7 points x 1 class
#   classes10   10^6 points x 10 size classes of equal mass on the same disc: a Fluent file
#   formats3    the same design to a Fluent file, an OpenFOAM table (one row a stream) with its
#               entry, and a CSV at once
#
# Usage: bench/design_run.sh [WAY ...]
#   INJGEN     the program to time (default: build/bench/injgen, built with the bench preset)
#   BENCH_DIR  where the fresh directories are made (default: build/bench-run); about 10 GB
#              must be free there
#   REPS       timed runs of each side per way (default 3); the table shows the medians
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
injgen="${INJGEN:-$top/build/bench/injgen}"
bench_dir="${BENCH_DIR:-$top/build/bench-run}"
reps="${REPS:-3}"
ways=("$@")
[ ${#ways[@]} -gt 0 ] || ways=(params points1e7 classes10 formats3)

# shellcheck source=bench/timing.sh
. "$top/bench/timing.sh"
need_time bench/design_run.sh
if [ ! -x "$injgen" ]; then
  (cd "$top" && cmake --preset bench >/dev/null && cmake --build --preset bench >/dev/null)
fi
mkdir -p "$bench_dir"
# The largest way writes two files of 10^7 records of 162 bytes, and dd as much again.
need_free_space bench/design_run.sh "$bench_dir" $((4 * 10000000 * 162 / 1024 + 65536))

work="$(mktemp -d "$bench_dir/design.XXXXXX")"
trap 'rm -rf "$work"' EXIT

parameters() {
  printf '%s\n' 10000000 xy 0.0 0.01 0.5 0.5 1.0 0.0 0.0 1.0e-5 300.0 1.0e-7 inj.dat
}

# The disc of the parameter file with ten sizes of a tenth of the mass each; a mass flow large
# enough for an OpenFOAM parcel of one row in a step of 0.01 s to hold a particle of 100 um.
classes_design() {
  cat <<EOF
[output]
fluent = "d.inj"
digits = 9
$1

[openfoam]
duration = 0.03
time_step = 0.01

[[injector]]
name = "disc"
centre = [0.5, 0.5, 0.0]
normal = [0, 0, 1]
diameter = 0.01
points = 1000000
mass_flow = "10 kg/s"
temperature = 300
density = 1000
velocity = [1.0, 0, 0]
sizes = { distribution = "table", diameters = ["10 um", "20 um", "30 um", "40 um", "50 um", "60 um", "70 um", "80 um", "90 um", "100 um"], fractions = [0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1] }
EOF
}

# Puts the input of the way $1 into the directory $2.
prepare() {
  case "$1" in
    params) parameters >"$2/p.txt" ;;
    points1e7) parameters >"$2/p.txt" && "$injgen" --design-of "$2/p.txt" | sed 's/^digits = 5$/digits = 9/' >"$2/d.toml" ;;
    classes10) classes_design "" >"$2/d.toml" ;;
    formats3) classes_design $'openfoam = "table"\nopenfoam_entry = "entry"\ncsv = "d.csv"' >"$2/d.toml" ;;
    *) echo "bench/design_run.sh: no way of running called $1" >&2; exit 2 ;;
  esac
}

command_of() {
  case "$1" in
    params) echo "'$injgen' -q --digits 9 p.txt" ;;
    *) echo "'$injgen' -q d.toml" ;;
  esac
}

# The files a run of the way leaves beside its input, in the directory $1.
outputs_in() { (cd "$1" && ls | grep -v -e '^p\.txt$' -e '^d\.toml$'); }

time_injgen() {
  local dir
  dir="$(mktemp -d "$work/injgen.XXXXXX")"
  prepare "$1" "$dir"
  sync
  local start end
  start=$(now_ns)
  (cd "$dir" && /usr/bin/time -f %M -o "$work/rss" sh -c "$(command_of "$1")" 2>"$work/warnings")
  end=$(now_ns)
  for f in $(outputs_in "$work/source"); do
    cmp -s "$dir/$f" "$work/source/$f" || { echo "bench/design_run.sh: a timed run wrote other bytes than the first run" >&2; exit 1; }
  done
  rm -rf "$dir"
  sync
  echo "$(( end - start )) $(cat "$work/rss")" | awk '{ printf "%.4f %d\n", $1 / 1e9, $2 }'
}

time_dd() {
  local dir copy=""
  dir="$(mktemp -d "$work/dd.XXXXXX")"
  for f in $(outputs_in "$work/source"); do
    copy+="dd if='$work/source/$f' of='$dir/$f' bs=1M 2>/dev/null && "
  done
  sync
  local start end
  start=$(now_ns)
  /usr/bin/time -f %M -o "$work/rss.dd" sh -c "${copy}true"
  end=$(now_ns)
  rm -rf "$dir"
  sync
  echo "$(( end - start ))" | awk '{ printf "%.4f\n", $1 / 1e9 }'
}

rows=()
for way in "${ways[@]}"; do
  mkdir -p "$work/source"
  prepare "$way" "$work/source"
  (cd "$work/source" && sh -c "$(command_of "$way")" 2>"$work/warnings") || {
    echo "bench/design_run.sh: the first run of $way failed:" >&2
    cat "$work/warnings" >&2
    exit 1
  }
  files=$(outputs_in "$work/source" | tr '\n' ' ')
  bytes=0
  for f in $files; do
    cat "$work/source/$f" >/dev/null
    bytes=$(( bytes + $(stat -c %s "$work/source/$f") ))
  done
  : >"$work/injgen.times"
  : >"$work/dd.times"
  : >"$work/rss.all"
  for ((r = 1; r <= reps; r++)); do
    if ((r % 2)); then
      time_injgen "$way" >"$work/one"
      time_dd >>"$work/dd.times"
    else
      time_dd >>"$work/dd.times"
      time_injgen "$way" >"$work/one"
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
  rows+=("$(awk -v w="$way" -v f="${files% }" -v b="$bytes" -v i="$injgen_s" -v d="$dd_s" -v r="$rss_kib" 'BEGIN {
    printf "| %s | %s | %.1f MB | %.3f s | %.3f s | %.2f | %.1f MiB |", w, f, b / 1e6, i, d, i / d, r / 1024
  }')")
done

echo "injgen $(git -C "$top" rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) cores, medians of $reps runs, output in $bench_dir"
echo
echo "| run | files | bytes written | injgen | dd bs=1M | ratio | peak RSS |"
echo "|---|---|---:|---:|---:|---:|---:|"
printf '%s\n' "${rows[@]}"
