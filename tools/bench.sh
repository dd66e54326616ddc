#!/usr/bin/env bash
# Runs every benchmark of a build (default: build/default, made by tools/test.sh default).
# Usage: tools/bench.sh [--smoke] [benchmark options...]
#   --smoke  a few iterations of each, as CI does: a benchmark that no longer does its work
#            stops with an error and fails the run; the figures themselves are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."
smoke=0
args=()
for a in "$@"; do
  if [[ "$a" == "--smoke" ]]; then smoke=1; else args+=("$a"); fi
done
dir="${DARKHOUSE_BENCH_DIR:-build/default/bench}"
shopt -s nullglob
benches=("$dir"/*_bench)
if [[ ${#benches[@]} -eq 0 ]]; then
  echo "no benchmarks in $dir (build the default preset first)" >&2
  exit 1
fi
if [[ $smoke -eq 1 ]]; then args=(--benchmark_min_time=0.01 "${args[@]}"); fi
# A benchmark fails by exiting non-zero, or by SkipWithError (which the library reports as
# "ERROR OCCURRED" but does not turn into an exit status).
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
failed=0
for b in "${benches[@]}"; do
  echo "== $(basename "$b")"
  if ! "$b" "${args[@]}" 2>&1 | tee "$out"; then
    echo "FAILED: $(basename "$b")" >&2
    failed=1
  elif grep -q "ERROR OCCURRED" "$out"; then
    echo "FAILED: $(basename "$b") (a benchmark reported an error)" >&2
    failed=1
  fi
done
exit $failed
