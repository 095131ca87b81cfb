#!/usr/bin/env bash
# Builds the door and its clue tool into build/ (build/vistrels, build/cluetool) with only
# the build packages; the tests are built by scripts/test.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" build
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$top/build" -j "$(nproc)" --target vistrels_programs
