#!/usr/bin/env bash
# Runs each libFuzzer target (fuzz/) for a bounded time, seeded from the fixtures.
# Usage: tools/fuzz.sh [seconds per target, default 20]. CI runs the default; run longer by
# hand (tools/fuzz.sh 600). Builds the debug preset's fuzz targets (clang, sanitizers) first.
# A crash leaves its input as build/fuzz/<target>/crash-* and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
bash tools/setup.sh
cmake --preset debug -DDARKHOUSE_COMPILE_JOBS="$(nproc)" >/dev/null
cmake --build --preset debug -j "$(nproc)" --target fuzz_scene_loader fuzz_settings fuzz_scenario fuzz_json_text

seed() {  # seed DIR FILES...: a fresh corpus folder holding copies of the seed files
  local dir="$1"; shift
  rm -rf "$dir"; mkdir -p "$dir"
  local n=0
  for f in "$@"; do cp "$f" "$dir/seed-$n"; n=$((n + 1)); done
}
mapfile -t scenes < <(find tests/fixtures -name '*.json' ! -name '*.scenario.json' | sort)
mapfile -t scenarios < <(find tests/fixtures -name '*.scenario.json' | sort)
mapfile -t settings < <(find fuzz/seeds/settings -type f | sort)
seed build/fuzz/fuzz_scene_loader/corpus "${scenes[@]}"
seed build/fuzz/fuzz_scenario/corpus "${scenarios[@]}"
seed build/fuzz/fuzz_settings/corpus "${settings[@]}"
mapfile -t json_text < <(find fuzz/seeds/json_text -type f | sort)
seed build/fuzz/fuzz_json_text/corpus "${scenes[@]}" "${scenarios[@]}" "${json_text[@]}"

status=0
for target in fuzz_scene_loader fuzz_scenario fuzz_settings fuzz_json_text; do
  echo "fuzz: $target for ${seconds} s"
  dir="build/fuzz/$target"
  # Each input gets 10 s and 2 GB; the corpus grows in its folder.
  if ! (cd "$dir" && "../../debug/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 corpus 2>"log.txt"); then
    echo "fuzz: $target failed; see $dir/log.txt and $dir/crash-*" >&2
    tail -40 "$dir/log.txt" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "$dir/log.txt" || true
  fi
done
exit "$status"
