#!/usr/bin/env bash
# Runs one libFuzzer target from its committed seeds for a bounded time. New
# inputs go into a scratch corpus (or the one given), never among the seeds.
# A crash, a failed check, a leak, a hang or running out of memory fails the
# run; the input that caused it is kept in the target's folder, under
# artifacts/.
# Usage: run_fuzzer.sh TARGET SEEDS SECONDS [CORPUS]
set -euo pipefail
target=$1
seeds=$2
seconds=$3
corpus=${4:-}
artifacts="$(dirname "$target")/artifacts"
mkdir -p "$artifacts"
# Scratch space for the targets that work on real folders, in memory where possible.
scratch_base=/dev/shm
[ -w "$scratch_base" ] || scratch_base=${TMPDIR:-/tmp}
export MIRVANE_FUZZ_DIR
MIRVANE_FUZZ_DIR=$(mktemp -d "$scratch_base/mirvane-fuzz-XXXXXX")
cleanup() { rm -rf "$MIRVANE_FUZZ_DIR"; }
if [ -z "$corpus" ]; then
  corpus=$(mktemp -d)
  cleanup() { rm -rf "$MIRVANE_FUZZ_DIR" "$corpus"; }
fi
trap cleanup EXIT
mkdir -p "$corpus"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/$(basename "$target")-" "$corpus" "$seeds"
