#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game (without a display the bot plays the autoplay demo).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target spadework
exec ./build/default/src/app/spadework "$@"
