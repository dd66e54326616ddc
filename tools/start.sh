#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Extra arguments go to `darkhouse`;
# without any, the headless runner plays the lighter pick-up in the test room.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target darkhouse
if [ $# -eq 0 ]; then
  set -- run tests/fixtures/room/lighter_pickup.scenario.json --trace scene,time,sound
fi
exec build/default/apps/darkhouse/darkhouse "$@"
