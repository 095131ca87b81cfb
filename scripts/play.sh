#!/usr/bin/env bash
# Builds, prepares a game directory with the sample clues and starts a
# LOCAL call on this terminal.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh"
game="$top/game"
mkdir -p "$game"
"$top/build/cluetool" build "$top/data/clues.csv" "$game/data.inf"
[ -f "$game/door.cfg" ] || cp "$top/data/door.cfg" "$game/door.cfg"
cd "$game"
exec "$top/build/vistrels" door.cfg LOCAL
