#!/bin/sh
# Fuzzes every drop-file reader's pure parse and serialise with libFuzzer
# (clang, AddressSanitizer, UndefinedBehaviorSanitizer): one run per corpus
# directory, which the corpus test keeps in step with the drop-file registry,
# JOBS of them at once (default 4).
#   bench/fuzz_dropfiles.sh [seconds per reader, default 60]
# BUILD_DIR picks the build directory (default build-fuzz). The corpora in
# tests/fuzz/corpus/<reader>/ are the seeds; new inputs go to a scratch copy,
# so the kept corpora stay small. A crash leaves its input in the scratch
# directory and makes the script fail; copy it into the corpus to keep it
# as a regression case.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${BUILD_DIR:-$root/build-fuzz}
scratch=$build/fuzz-work
readers=$(cd "$root/tests/fuzz/corpus" && ls)

CXX=clang++ cmake -S "$root" -B "$build" -DVISTRELS_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 4 --target fuzz_dropfiles >/dev/null

rm -rf "$scratch"
jobs=${JOBS:-4}
running=0
for reader in $readers; do
  mkdir -p "$scratch/$reader/corpus" "$scratch/$reader/crashes"
  cp "$root/tests/fuzz/corpus/$reader/"* "$scratch/$reader/corpus/"
  VISTRELS_FUZZ_READER=$reader "$build/fuzz/fuzz_dropfiles" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$scratch/$reader/crashes/" \
    "$scratch/$reader/corpus" >"$scratch/$reader/log" 2>&1 &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait || true
    running=0
  fi
done
wait || true

status=0
for reader in $readers; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$reader/log" | grep -o '[0-9]*$' || echo "?")
  if ls "$scratch/$reader/crashes/"* >/dev/null 2>&1 || ! grep -q 'Done [0-9]* runs' "$scratch/$reader/log"; then
    echo "$reader: FAILED after $runs runs, see $scratch/$reader/log"
    status=1
  else
    echo "$reader: $runs runs, no finding"
  fi
done
exit $status
