#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Usage: tools/test.sh [default|debug]
# (debug = AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash tools/setup.sh
cmake --preset "$preset" -DDARKHOUSE_COMPILE_JOBS="$(nproc)"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
