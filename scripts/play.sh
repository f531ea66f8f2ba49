#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game (without a display the bot plays the autoplay demo).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target spadework
# A player sees the Release layout: no development panel over the menu and the game. `--app-mode Debug` (or
# Creative) among the arguments chooses another.
mode=(--app-mode Release)
for arg in "$@"; do
  case "$arg" in --app-mode | --app-mode=*) mode=() ;; esac
done
exec ./build/default/src/app/spadework "${mode[@]}" "$@"
