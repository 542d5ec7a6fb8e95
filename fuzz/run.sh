#!/bin/bash
# Builds the fuzz targets and runs every one of them for SECONDS at once; fails on any finding.
#
#   fuzz/run.sh SECONDS
#
# Each target starts from its checked-in corpus (fuzz/corpus/<target>/) and adds what it finds
# to build/fuzz/corpus/<target>/, which later runs go on from; fuzz/merge_corpus.sh adds what
# reaches new coverage to the checked-in corpus. A crash, a broken property, a leak, a timeout
# or running out of memory leaves its input in build/fuzz/findings/<target>/ and makes the
# script exit 1.
# FUZZ_WORKERS sets the processes per target (default: the cores divided among the targets).
set -euo pipefail

if [[ $# -ne 1 || ! $1 =~ ^[0-9]+$ || $1 -eq 0 ]]; then
  echo "usage: fuzz/run.sh SECONDS" >&2
  exit 2
fi
seconds=$1
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
# Readable stack traces in the logs: the sanitizers look for llvm-symbolizer, which Debian's
# llvm-14 package installs under a versioned name only.
if [[ -z ${ASAN_SYMBOLIZER_PATH:-} ]] && ! command -v llvm-symbolizer >/dev/null &&
  command -v llvm-symbolizer-14 >/dev/null; then
  ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-14)
  export ASAN_SYMBOLIZER_PATH
fi

cd "$root"
cmake --preset fuzz >/dev/null
# The targets and their options, as fuzz/CMakeLists.txt lists them.
targets=()
declare -A options
while read -r target target_options; do
  targets+=("$target")
  options[$target]=$target_options
done <"$build/fuzz/targets.txt"
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzzer}" >/dev/null

workers=${FUZZ_WORKERS:-$(($(nproc) / ${#targets[@]}))}
((workers >= 1)) || workers=1
# With one process a target is fuzzed in place; with more, libFuzzer's fork mode shares one
# corpus among them and reports for all.
parallel=()
((workers == 1)) || parallel=(-fork="$workers")

declare -A pids
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  rm -rf "$build/findings/$target"
  mkdir -p "$build/findings/$target"
  # shellcheck disable=SC2086  # the options are words
  "$build/fuzz/${target}_fuzzer" "${parallel[@]}" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$build/findings/$target/" ${options[$target]} \
    "$build/corpus/$target" "$root/fuzz/corpus/$target" >"$build/findings/$target.log" 2>&1 &
  pids[$target]=$!
done

found=0
printf '%-20s %-8s %12s %8s %8s %8s\n' target result executions cov ft corpus
for target in "${targets[@]}"; do
  status=0
  wait "${pids[$target]}" || status=$?
  log=$build/findings/$target.log
  # The last status line: "#N<tab>DONE cov: C ft: F corp: K/..." or, in fork mode, "#N: cov: C ft: F corp: K ...".
  line=$(grep -E '^#[0-9]+:?[[:space:]].*cov: ' "$log" | tail -n 1 || true)
  executions=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$line")
  coverage=$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$line")
  features=$(sed -E 's/.* ft: ([0-9]+).*/\1/' <<<"$line")
  corpus=$(sed -E 's/.* corp: ([0-9]+).*/\1/' <<<"$line")
  result=ok
  if ((status != 0)) || [[ -n $(ls -A "$build/findings/$target") ]]; then
    result=FINDING
    found=1
  fi
  printf '%-20s %-8s %12s %8s %8s %8s\n' "$target" "$result" "${executions:-?}" "${coverage:-?}" "${features:-?}" \
    "${corpus:-?}"
done

if ((found)); then
  echo
  for target in "${targets[@]}"; do
    for finding in "$build/findings/$target"/*; do
      [[ -e $finding ]] || continue
      echo "finding: $finding (reproduce: $build/fuzz/${target}_fuzzer $finding)"
    done
    { grep -hE 'fuzz property violated|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' \
      "$build/findings/$target.log" || true; } | head -n 3 | sed "s/^/$target: /"
  done
  echo "logs: $build/findings/<target>.log"
  exit 1
fi
