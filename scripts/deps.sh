#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those missing.
#   deps.sh build     what building and playing the door needs
#   deps.sh package   that and what making the Debian package needs
#   deps.sh test      all that and what the test suite needs as well
set -euo pipefail
build_packages=(g++ cmake make pkg-config libncurses-dev libcsv-dev libtelnet-dev libssl-dev
                libwebsockets-dev nlohmann-json3-dev)
package_packages=(dpkg-dev file)
test_packages=(libgtest-dev googletest python3 python3-pyte tmux socat inetutils-telnet clang
               libclang-rt-14-dev man-db lintian binkd chromium rsh-redone-client systemd)

case "${1:-build}" in
  build) packages=("${build_packages[@]}") ;;
  package) packages=("${build_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [build|package|test]" >&2; exit 2 ;;
esac
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
