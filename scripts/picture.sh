#!/usr/bin/env bash
# Makes the README's picture again: level 1 played a few seconds by scripts/picture.txt, rendered without a
# display and shrunk to half size.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target spadework
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
answers=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/default/src/app/spadework --offscreen --seed 1 --app-mode Release \
    --data-dir "$data" --script scripts/picture.txt 2>/dev/null)
if grep -q '"ok":false' <<<"$answers"; then
    grep '"ok":false' <<<"$answers" >&2
    exit 1
fi
echo "wrote docs/pictures/level.png"
