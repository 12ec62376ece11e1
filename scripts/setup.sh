#!/usr/bin/env bash
# Installs everything Plimora needs on a fresh Debian 12 (as root), then configures and builds.
# Safe to run again: apt-get skips what is present, CMake rebuilds only what changed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  qt6-charts-dev libqt6opengl6-dev
  libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev libcli11-dev
  libsqlite3-dev libsqlitecpp-dev libboost-math-dev libssl-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format clang-tidy
  libcairo2-dev fonts-liberation2
  fonts-noto-cjk xvfb xauth imagemagick poppler-utils
  dpkg-dev file appstream desktop-file-utils help2man
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages (run as root to install): ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

# PLIMORA_WERROR=ON (the test run) makes every warning of the project's own code an error.
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ -n "${PLIMORA_WERROR:-}" ]; then options+=("-DPLIMORA_WERROR=$PLIMORA_WERROR"); fi
cmake -S "$here" -B "$here/build" -G Ninja "${options[@]}"
cmake --build "$here/build"
