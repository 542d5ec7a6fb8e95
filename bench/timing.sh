# What bench/run.sh and bench/injplot_run.sh share; sourced by both, not run on its own.

# Exits unless /usr/bin/time, which reports the peak resident memory, is there.
need_time() {
  if [ ! -x /usr/bin/time ]; then
    echo "$1 needs /usr/bin/time (Debian package: time)" >&2
    exit 1
  fi
}

# Exits unless the file system of DIR has NEED_KB free: a run that fills it would time the
# refusals, not the writes. Usage: need_free_space SCRIPT DIR NEED_KB
need_free_space() {
  local free_kb
  free_kb=$(df -Pk "$2" | awk 'NR == 2 { print $4 }')
  if [ "$free_kb" -lt "$3" ]; then
    echo "$1: $2 has $((free_kb / 1024)) MiB free, needs $(($3 / 1024)) MiB" >&2
    exit 1
  fi
}

now_ns() { date +%s%N; }

# Median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
