#!/usr/bin/env bash
# Installs what is missing, builds and starts the game in a window. Extra arguments go to
# `darkhouse` (`run SCENARIO`, `check FOLDER`, `play SCENE ...`); without any, the game plays
# from its first scene, the splash in scenes/, on to the main menu.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target darkhouse
if [ $# -eq 0 ]; then
  set -- play Splash
fi
exec build/default/apps/darkhouse/darkhouse "$@"
