#!/usr/bin/env bash
# Builds the fuzz targets and runs them for longer than the test command does,
# all at once, keeping what each finds in out/fuzz/corpus/<target>/ for the
# next run. An input that fails a target is kept in out/fuzz/backend/fuzz/artifacts/.
# Usage: bash scripts/fuzz.sh [SECONDS] [TARGET...]   (600 s and every target by default)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift $(($# > 0 ? 1 : 0))
bash "$top/scripts/install-deps.sh"
[ -f "$top/build/index.html" ] || bash "$top/scripts/build-web.sh"
cmake --preset fuzz -S "$top" >/dev/null
cmake --build "$top/out/fuzz" -j "$(nproc)" --target mirvane_fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$top"/backend/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
pids=()
for target in "${targets[@]}"; do
  bash "$top/backend/fuzz/run_fuzzer.sh" "$top/out/fuzz/backend/fuzz/$target" \
    "$top/backend/fuzz/corpus/$target" "$seconds" "$top/out/fuzz/corpus/$target" \
    >"$top/out/fuzz/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${targets[$i]}: clean ($(grep -m1 -o 'Done [0-9]* runs' "$top/out/fuzz/${targets[$i]}.log"))"
  else
    echo "${targets[$i]}: FAILED, see out/fuzz/${targets[$i]}.log"
    failed=1
  fi
done
exit $failed
