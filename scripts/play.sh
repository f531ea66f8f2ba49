#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game (the headless demo when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target spadework
exec ./build/default/src/app/spadework "$@"
