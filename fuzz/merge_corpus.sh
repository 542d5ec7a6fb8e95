#!/bin/bash
# Adds to the checked-in corpus the inputs of fuzz/run.sh's runs (build/fuzz/corpus/) that reach
# coverage it lacks, so that it stays small; what it holds already, the seeds among it, stays.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
cd "$root"
cmake --preset fuzz >/dev/null
# The targets as fuzz/CMakeLists.txt lists them; merging needs none of their options.
while read -r target _; do
  cmake --build "$build" --target "${target}_fuzzer" </dev/null >/dev/null
  mkdir -p "$build/corpus/$target" "$root/fuzz/corpus/$target"
  "$build/fuzz/${target}_fuzzer" -merge=1 -max_len=8192 "$root/fuzz/corpus/$target" "$build/corpus/$target" \
    </dev/null >"$build/merge-$target.log" 2>&1
  echo "$target: $(find "$root/fuzz/corpus/$target" -type f | wc -l) inputs," \
    "$(find "$root/fuzz/corpus/$target" -type f -printf '%s\n' | awk '{s += $1} END {print int(s / 1024)}') KB"
done <"$build/fuzz/targets.txt"
