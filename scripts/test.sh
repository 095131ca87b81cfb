#!/usr/bin/env bash
# Builds and runs every test: unit tests, scripted sessions, the fuzz corpora
# and the end-to-end tests of the real binary.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" test
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DVISTRELS_TESTS=ON > /dev/null
cmake --build "$top/build" -j "$(nproc)"
cd "$top/build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
