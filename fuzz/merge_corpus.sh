#!/bin/bash
# Folds what fuzz/run.sh found (build/fuzz/corpus/) into the checked-in corpus, keeping only the
# inputs that add coverage, so that the corpus stays small.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
cd "$root"
cmake --preset fuzz >/dev/null
for target in free_form_reader number_fields companion_file_name name_handling; do
  cmake --build "$build" --target "${target}_fuzzer" >/dev/null
  merged=$(mktemp -d)
  mkdir -p "$build/corpus/$target" "$root/fuzz/corpus/$target"
  "$build/fuzz/${target}_fuzzer" -merge=1 -max_len=8192 "$merged" "$root/fuzz/corpus/$target" \
    "$build/corpus/$target" >"$build/merge-$target.log" 2>&1
  rm -rf "$root/fuzz/corpus/$target"
  mv "$merged" "$root/fuzz/corpus/$target"
  chmod 755 "$root/fuzz/corpus/$target"
  echo "$target: $(ls "$root/fuzz/corpus/$target" | wc -l) inputs, $(du -sk --apparent-size "$root/fuzz/corpus/$target" | cut -f1) KB"
done
