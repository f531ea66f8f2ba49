#!/usr/bin/env bash
# Installs the Debian packages Spadework builds and runs with, when they are missing.
# Safe to run again: it does nothing when everything is present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-format dpkg-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libbullet-dev nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core
  libcurl4-openssl-dev libcpp-httplib-dev libimgui-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  jq  # the kill test reads the game's JSON answers
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO=sudo
  else
    echo "install-deps: not root and no password-less sudo; install them yourself:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
