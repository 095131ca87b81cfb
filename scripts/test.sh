#!/usr/bin/env bash
# Builds and runs every test: unit tests, scripted sessions, the fuzz target and
# its corpora, and the end-to-end tests of the real binary (the hostile-input
# one also against a sanitizer build).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" test
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DVISTRELS_TESTS=ON > /dev/null
cmake --build "$top/build" -j "$(nproc)"
# The fuzz target, built with clang on the product's own libraries (so a drift
# breaks here), then run once over each format's corpus under the sanitizers.
CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVISTRELS_FUZZ=ON -DVISTRELS_TESTS=OFF > /dev/null
cmake --build "$top/build-fuzz" -j "$(nproc)" --target fuzz_dropfiles
for corpus in "$top"/tests/fuzz/corpus/*/; do
  VISTRELS_FUZZ_READER=$(basename "$corpus") "$top/build-fuzz/fuzz/fuzz_dropfiles" -runs=0 \
    "$corpus" > "$top/build-fuzz/replay.log" 2>&1 || { cat "$top/build-fuzz/replay.log"; exit 1; }
done
# The door and the clue tool once more under AddressSanitizer and UBSan, in a
# build of their own, for the hostile-input test that the suite then runs
# against them as well.
cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVISTRELS_SANITIZE=ON \
  -DVISTRELS_TESTS=OFF > /dev/null
cmake --build "$top/build-asan" -j "$(nproc)" --target vistrels cluetool
cmake -S "$top" -B "$top/build" -DVISTRELS_SANITIZED_DIR="$top/build-asan" > /dev/null
cd "$top/build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
