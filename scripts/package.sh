#!/usr/bin/env bash
# Builds the door and makes its Debian package, build/vistrels_VERSION_ARCH.deb
# (install it with: sudo apt-get install ./build/vistrels_*.deb).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" package
bash "$top/scripts/build.sh"
cd "$top/build"
cpack -G DEB -B "$top/build"
