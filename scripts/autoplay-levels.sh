#!/usr/bin/env bash
# The bot plays every shipped level once, in order, from a fresh save (seed 1 unless SEED is set), headless,
# and a table says for each level whether it was completed at the first try, with how many stars and how much
# of its time. The number of levels is what the game reads from its content.
#
#     ./scripts/autoplay-levels.sh          # builds spadework first
#     SEED=7 ./scripts/autoplay-levels.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target spadework >/dev/null
binary=./build/default/src/app/spadework
seed="${SEED:-1}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

levels="$(printf 'get level\n' | "$binary" --headless --data-dir "$data/count" --script - 2>/dev/null |
  grep -o '"levels":[0-9]*' | cut -d: -f2)"
if [ -z "$levels" ] || [ "$levels" -eq 0 ]; then
  echo "autoplay-levels: the game reads no levels from its content" >&2
  exit 1
fi

echo "seed $seed, $levels levels"
"$binary" --headless --autoplay --seed "$seed" --autoplay-levels "$levels" --data-dir "$data/play" 2>/dev/null |
  awk -v levels="$levels" '
    # "level 1 won: 3 stars in 7.7 s of 90 s", "level 1 lost: out of time after 90 s; ..."
    /^level [0-9]+ won:/ { n = $2; if (!(n in stars)) { stars[n] = $4; used[n] = $7; limit[n] = $10 }; next }
    /^level [0-9]+ lost:/ { n = $2; lost[n]++; limit[n] = $8; next }
    /^autoplay:/ { summary = $0 }
    END {
      printf "%-6s %-10s %-6s %-16s %s\n", "level", "completed", "stars", "time used", "lost before"
      failed = 0
      for (n = 1; n <= levels; n++) {
        done = n in stars
        if (!done || lost[n] > 0) { failed = 1 }
        printf "%-6d %-10s %-6s %-16s %d\n", n, done ? "yes" : "no", done ? stars[n] : "-",
               done ? sprintf("%s s of %s s", used[n], limit[n]) : "-", lost[n]
      }
      print summary
      exit failed
    }'
