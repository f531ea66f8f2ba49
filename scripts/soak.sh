#!/usr/bin/env bash
# The bot plays level after level headless for MINUTES of real time (after the last level the game draws
# random levels, so it never runs out), while the game's resident memory is read from /proc every few
# seconds. At the end it prints the memory at the start, its peak and at the end, its growth, the levels
# played and won, and the warnings and errors of the log.
#
#     ./scripts/soak.sh 60                        # builds spadework first
#     SEED=3 SAMPLE_SECONDS=2 ./scripts/soak.sh 5
#
# Growth is measured past a warm-up: the run is cut into tenths; the first tenth is warm-up (content,
# pools and the allocator's arenas fill up), the median of the samples of the second tenth is the baseline
# and the median of the last tenth the end. Medians, because memory rises and falls with every level built
# and torn down. It fails (exit 1) when that growth is 5 % or more, when the log holds an error, when the
# game stops before its time or when the bot goes STALL_SECONDS without finishing a level.
#
# Environment: SEED (default 1), SAMPLE_SECONDS (default 5, or less so a short run has 60 samples),
# SOAK_DIR (where the samples, the bot's output and the log are kept; a new temporary folder otherwise),
# SPADEWORK (a game executable to use instead of building one).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ] || ! awk -v m="$1" 'BEGIN { exit !(m + 0 > 0) }'; then
  echo "usage: scripts/soak.sh MINUTES" >&2
  exit 2
fi
minutes="$1"
if [ -n "${SPADEWORK:-}" ]; then
  binary="$SPADEWORK"
else
  cmake --preset default >/dev/null
  cmake --build --preset default --target spadework >/dev/null
  binary=./build/default/src/app/spadework
fi
seed="${SEED:-1}"
duration="$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 + 0.5 }')"
sample="${SAMPLE_SECONDS:-$(awk -v d="$duration" 'BEGIN { s = d / 60; printf "%g", s < 5 ? (s < 0.2 ? 0.2 : s) : 5 }')}"
out="${SOAK_DIR:-$(mktemp -d /tmp/spadework-soak.XXXXXX)}"
mkdir -p "$out"
rm -rf "$out/data"
samples="$out/samples.tsv"
log="$out/log.txt"
played="$out/bot.txt"

# Game time is not the limit: the script ends the run with SIGTERM, as closing the window would.
"$binary" --headless --autoplay --seed "$seed" --demo-seconds 1e9 --data-dir "$out/data" >"$played" 2>"$log" &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT

echo "soak: ${minutes} min, seed $seed, memory every ${sample} s, pid $pid, output in $out"
printf 'seconds\trss_kib\tlevels\n' >"$samples"
start=$(date +%s.%N)
stopped_early=""
while :; do
  sleep "$sample"
  now=$(date +%s.%N)
  elapsed="$(awk -v a="$start" -v b="$now" 'BEGIN { printf "%.1f", b - a }')"
  rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)"
  if [ -z "$rss" ] || ! kill -0 "$pid" 2>/dev/null; then
    stopped_early="$elapsed"
    break
  fi
  levels="$(grep -c '^level [0-9]* \(won\|lost\)' "$played" || true)"
  printf '%s\t%s\t%s\n' "$elapsed" "$rss" "$levels" >>"$samples"
  if awk -v e="$elapsed" -v d="$duration" 'BEGIN { exit !(e >= d) }'; then
    break
  fi
done

game_status=0
if [ -z "$stopped_early" ]; then
  kill -TERM "$pid"
fi
wait "$pid" || game_status=$?
trap - EXIT

won="$(grep -c '^level [0-9]* won' "$played" || true)"
lost="$(grep -c '^level [0-9]* lost' "$played" || true)"
errors="$(grep -c '^\[error\]' "$log" || true)"
warnings="$(grep -c '^\[warn\]' "$log" || true)"

echo "levels played $((won + lost)), won $won, lost $lost"
# A bot that stops finishing levels would leave memory flat and the log quiet: the longest stretch without a
# level result must stay under STALL_SECONDS (300, or half of a shorter run).
stall_status=0
awk -F'\t' -v limit="${STALL_SECONDS:-$(awk -v d="$duration" 'BEGIN { print d / 2 < 300 ? d / 2 : 300 }')}" '
  NR == 1 { next }
  { if ($3 > levels) { levels = $3; since = $1 } else if ($1 - since > gap) gap = $1 - since }
  END {
    printf "longest stretch without a finished level: %.0f s (limit %.0f s)\n", gap, limit
    exit gap > limit
  }' "$samples" || stall_status=1
memory_status=0
awk -F'\t' -v warm="0.1" '
  BEGIN { n = 0 }
  NR == 1 { next }
  { t[n] = $1; r[n] = $2; n++ }
  function median(lo, hi,    m, i, j, v, k) {
    m = 0
    for (i = 0; i < n; i++) if (t[i] >= lo && t[i] <= hi) v[m++] = r[i]
    for (i = 1; i < m; i++) { k = v[i]; for (j = i - 1; j >= 0 && v[j] > k; j--) v[j + 1] = v[j]; v[j + 1] = k }
    if (m == 0) return -1
    return m % 2 ? v[int(m / 2)] : (v[m / 2 - 1] + v[m / 2]) / 2
  }
  END {
    if (n == 0) { print "memory: no sample"; exit 1 }
    peak = 0
    for (i = 0; i < n; i++) if (r[i] > peak) peak = r[i]
    span = t[n - 1]
    base = median(span * warm, span * 2 * warm)
    last = median(span * (1 - warm), span)
    printf "memory (RSS): start %.1f MiB, peak %.1f MiB, end %.1f MiB\n", r[0] / 1024, peak / 1024, r[n - 1] / 1024
    if (base <= 0 || last <= 0) { print "memory: too few samples to measure growth"; exit 1 }
    growth = (last - base) * 100 / base
    printf "growth past the warm-up: %.2f %% (median %.1f MiB over %.0f-%.0f s, median %.1f MiB over %.0f-%.0f s)\n",
      growth, base / 1024, span * warm, span * 2 * warm, last / 1024, span * (1 - warm), span
    exit growth >= 5
  }' "$samples" || memory_status=1
echo "log: $errors error(s), $warnings warning(s)"
if [ "$((errors + warnings))" -gt 0 ]; then
  grep '^\[\(error\|warn\)\]' "$log" | cut -c1-200 | sort | uniq -c | sort -rn | head -10
fi

failed=0
if [ -n "$stopped_early" ]; then
  echo "soak: FAILED, the game stopped by itself after $stopped_early s (exit status $game_status)"
  failed=1
elif [ "$game_status" -ne 0 ]; then
  echo "soak: FAILED, the game quit with exit status $game_status"
  failed=1
fi
if [ "$stall_status" -ne 0 ]; then
  echo "soak: FAILED, the bot stopped finishing levels"
  failed=1
fi
if [ "$memory_status" -ne 0 ]; then
  echo "soak: FAILED, memory grew by 5 % or more (or could not be measured)"
  failed=1
fi
if [ "$errors" -gt 0 ]; then
  echo "soak: FAILED, the log holds errors"
  failed=1
fi
if [ "$failed" -eq 0 ]; then
  echo "soak: passed"
fi
exit "$failed"
