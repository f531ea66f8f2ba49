#!/usr/bin/env bash
# Kill test: the game, headless under the automation driver, changes the player's progress and saves it in
# a loop (money, level, hero level, mission, settings, levels played to their rewards, boosters used; then
# `pause`, which saves, and `resume`) and is killed with SIGKILL at a random moment. After every kill the save
# file on disk and what the next start loads must hold every field of the last save the game acknowledged (the
# `pause` it answered), or of the save it was writing when it was killed. It prints the kills, the saves
# acknowledged and the losses, and exits 1 on any loss or fault.
#
#     ./scripts/killtest.sh 500          # builds spadework first
#     ./scripts/killtest.sh 20 7         # seed 7 (or SEED=7); the default seed is 1
#
# The seed chooses the changes and the moments of the kills (a life lasts a random 0 .. KILL_MS ms, 1500 by
# default, from the moment the start has answered with what it loaded), so a run repeats its choices; where
# exactly in the game's work a kill lands depends on the machine's timing. Environment: SEED, KILL_MS, SPADEWORK (a game executable to
# use instead of building one), KILLTEST_DIR (the working folder, kept; a temporary one otherwise).
set -uo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || [ $# -gt 2 ] || ! [[ "$1" =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ]; then
  echo "usage: scripts/killtest.sh KILLS [SEED]" >&2
  exit 2
fi
kills_wanted="$1"
seed="${2:-${SEED:-1}}"
kill_ms="${KILL_MS:-1500}"
if ! [[ "$seed" =~ ^[0-9]+$ ]] || ! [[ "$kill_ms" =~ ^[0-9]+$ ]] || [ "$kill_ms" -lt 1 ] ||
  [ "$kill_ms" -gt 32767 ]; then
  echo "killtest: SEED must be a whole number and KILL_MS one from 1 to 32767" >&2
  exit 2
fi
command -v jq >/dev/null || {
  echo "killtest: needs jq (scripts/install-deps.sh installs it)" >&2
  exit 2
}
if [ -n "${SPADEWORK:-}" ]; then
  binary="$SPADEWORK"
else
  set -e
  cmake --preset default >/dev/null
  cmake --build --preset default --target spadework >/dev/null
  set +e
  binary=./build/default/src/app/spadework
fi
if [ -n "${KILLTEST_DIR:-}" ]; then
  work="$KILLTEST_DIR"
  mkdir -p "$work"
  rm -rf "$work/data" "$work/count"
else
  work="$(mktemp -d /tmp/spadework-killtest.XXXXXX)"
  trap 'rm -rf "$work"' EXIT
fi
data="$work/data"
save="$data/SaveData/Data.PlayerData.json"
transcript="$work/transcript.jsonl"
lifelog="$work/life.log"
state="$work/state.json"
# A write to a game that was killed fails instead of stopping the script (a trapped signal, unlike an ignored
# one, is not handed down to the game).
trap ':' PIPE

counts="$(printf 'get level\nget missions\n' | "$binary" --headless --data-dir "$work/count" --script - 2>/dev/null |
  jq -rs '"\(.[0].levels // 0) \(.[1].missions // 0)"')"
read -r levels missions <<<"$counts"
if [ -z "$levels" ] || [ "$levels" -lt 1 ]; then
  echo "killtest: the game reads no levels from its content" >&2
  exit 1
fi

# ---- one life of the game ----
# The game's answers go straight to the transcript file; the driver writes commands ahead of the game (the pipe
# holds them until it gets there) and reads the transcript only where it needs an answer, so the game works
# without pause and a kill lands anywhere in its work, in a save as often as not.
to="" tr="" nap="" pid="" sent=0 consumed=0 pending="" answer="" level_idx=0 mission_idx=0 hung=""

# Sends one command; false once the game is gone.
send() {
  { printf '%s\n' "$1" >&"$to"; } 2>/dev/null || return 1
  sent=$((sent + 1))
}

# Waits for the answer to the last command sent and puts it in $answer; false once the game is gone, or when
# it has not answered for a minute (then it is stopped and the life counts as hung).
await_answer() {
  local part waited=0
  while [ "$consumed" -lt "$sent" ]; do
    if IFS= read -r part <&"$tr"; then
      answer="$pending$part"
      pending=""
      consumed=$((consumed + 1))
      continue
    fi
    pending+="$part"
    if ! kill -0 "$pid" 2>/dev/null; then
      IFS= read -r part <&"$tr" && answer="$pending$part" && pending="" && consumed=$((consumed + 1)) && continue
      return 1
    fi
    read -r -t 0.002 -u "$nap" _ # a short nap without a process
    waited=$((waited + 1))
    if [ "$waited" -gt 30000 ]; then
      hung="answer $sent"
      kill -KILL "$pid" 2>/dev/null
      return 1
    fi
  done
}

# Runs frames until the level being built is ready to dig (a few hundred frames at most).
wait_ready() {
  local _
  for _ in {1..12}; do
    send 'frames 20' && send 'get level' && await_answer || return 1
    [[ "$answer" == *'"readyToDig":true'* ]] && return 0
  done
  return 0
}

# Every needed item of the running level arrives at its counter: the level is complete.
complete_level() {
  local item
  send 'get level' && await_answer || return 1
  for item in $(jq -r '.neededItems // {} | to_entries[] | .key as $k | range(.value) | $k' <<<"$answer"); do
    send "arrive $item" || return 1
  done
  send 'frames 2'
}

# Plays a level from the menu: a booster tried, every item found, the reward taken; sometimes the next level
# is played too before the menu.
play_levels() {
  local round
  send 'tap GameUI/MainMenuScreen/PlayButton' || return 1
  for round in 1 2; do
    wait_ready || return 1
    send "tap GameUI/GameScreen/BoosterButtons/BoosterButton$((RANDOM % 4))/Button" && send 'frames 2' || return 1
    complete_level || return 1
    if [ "$round" -eq 1 ] && [ $((RANDOM % 2)) -eq 0 ]; then
      send 'tap GameUI/LevelCompleteScreen/Panel/NextLevelButton' || return 1
    else
      send 'tap GameUI/LevelCompleteScreen/Panel/MenuButton' && send 'frames 30' || return 1
      break
    fi
  done
  send 'get level' && await_answer || return 1
  [[ "$answer" =~ \"levelIdx\":([0-9]+) ]] && level_idx="${BASH_REMATCH[1]}"
  return 0
}

# Flips one of the settings on the settings screen of the menu.
flip_setting() {
  local rows=(MusicRow SoundRow VibrationRow)
  send 'tap GameUI/MainMenuScreen/SettingsButton' && send 'frames 1' &&
    send "tap GameUI/SettingScreen/Panel/${rows[RANDOM % 3]}/Button" && send 'frames 1' &&
    send 'tap GameUI/SettingScreen/Panel/CloseButton' && send 'frames 6'
}

# One change of the progress, chosen at random; the level and mission cheats stay inside the content. Most
# changes take no frame, so most of the game's work goes into saves.
change_progress() {
  local pick=$((RANDOM % 100))
  if [ "$pick" -lt 25 ]; then
    send 'cheat CheatGetMoney' && send 'frames 1'
  elif [ "$pick" -lt 35 ] && [ "$level_idx" -lt $((levels - 1)) ]; then
    level_idx=$((level_idx + 1))
    send 'cheat CheatNextLevel'
  elif [ "$pick" -lt 40 ] && [ "$mission_idx" -lt $((missions - 1)) ]; then
    mission_idx=$((mission_idx + 1))
    send 'cheat NextMission'
  elif [ "$pick" -lt 80 ]; then
    send 'cheat CheatGetHeroLevel'
  elif [ "$pick" -lt 98 ]; then
    flip_setting
  else
    play_levels
  fi
}

# Starts the game on the data folder and drives it until it is killed: once the start has answered with what it
# loaded, a killer fires after a random delay. `live last` only asks what the start loaded and quits.
live() {
  # Each life draws from its own seed, so its kill delay and its changes do not hang on how far the lives
  # before it got.
  RANDOM=$((seed * 100003 + life))
  local game_seed=$((RANDOM * 32768 + RANDOM))
  local delay_ms=$((RANDOM % kill_ms))
  local killer=""
  hung="" sent=0 consumed=0 pending=""
  rm -f "$work/in"
  mkfifo "$work/in"
  : >"$transcript"
  # The game runs in a subshell that keeps its exit status, so the shell has no killed job to announce.
  (
    "$binary" --headless --seed "$game_seed" --data-dir "$data" --script - <"$work/in" >>"$transcript" 2>"$lifelog" &
    echo "$!" >"$work/pid"
    wait "$!"
    echo "$?" >"$work/status"
  ) 2>/dev/null &
  local keeper=$!
  exec {to}>"$work/in" {tr}<"$transcript"
  until [ -s "$work/pid" ]; do read -r -t 0.002 -u "$nap" _; done
  pid="$(<"$work/pid")"
  if [ "${1:-}" = last ]; then
    send 'get player' && send 'quit' && await_answer
  elif send 'get player' && await_answer; then
    (sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))" && kill -KILL "$pid") 2>/dev/null &
    killer=$!
    [[ "$answer" =~ \"LevelIdx\":([0-9]+) ]] && level_idx="${BASH_REMATCH[1]}"
    [[ "$answer" =~ \"MissionIdx\":([0-9]+) ]] && mission_idx="${BASH_REMATCH[1]}"
    if send 'frames 30' && send 'cheat CompleteAllTutorials' && send 'frames 1'; then
      while change_progress && send 'get player' && send 'pause' && send 'get player' && send 'resume'; do
        :
      done
    fi
  fi
  exec {to}>&- {tr}<&-
  wait "$keeper"
  status="$(cat "$work/status" 2>/dev/null || echo unknown)"
  rm -f "$work/pid" "$work/status"
  if [ -n "$killer" ]; then
    kill "$killer" 2>/dev/null
    wait "$killer" 2>/dev/null
  fi
}

# ---- what the transcript of a life says, and the save file after it ----
# Input: the state carried over ({expected, later, fresh, resync}: the last save acknowledged, a later one that
# may have been written, the start values of a first launch, and whether the next start is taken as it is
# because a loss was already found in the file) and the transcript of the life and the save file it left.
# Output: the new state and a verdict.
read -r -d '' judge <<'JQ'
def differing($a; $b): [($a // {}) + ($b // {}) | keys[] | select($a[.] != $b[.])];
def acceptable($p): .resync or $p == .expected or ($p == .later and .later != null)
  or (.expected == null and ($p.IsGameLaunchedBefore | not) and (.fresh == null or $p == .fresh));
reduce $life[] as $a (
  $state + {acks: 0, inconsistent: [], loss: null, loaded: false, pre: null, pending: false};
  if $a.verb == "get" and $a.what == "player" and $a.ok then
    if (.loaded | not) then
      .loaded = true
      | if acceptable($a.player) then . else
          .loss = "the start loaded a save that differs from the last acknowledged one in "
            + (differing($a.player; .expected) | join(", "))
        end
      | (if $a.player.IsGameLaunchedBefore then .expected = $a.player else .fresh = $a.player end)
      | .later = null | .resync = false
    elif .pending then
      (if $a.player != .expected then .inconsistent += [differing($a.player; .expected)] else . end)
      | .expected = $a.player | .pending = false
    else
      .pre = ($a.player | .IsGameLaunchedBefore = true) | .later = .pre
    end
  elif $a.verb == "pause" and $a.ok == true and $a.paused == true and ($a.saved != false) then
    .expected = .pre | .later = null | .pending = true | .acks += 1
  else . end)
| . as $s
| (if $exists then ($file | try fromjson catch "unreadable") else null end) as $f
| .fileLoss = (
    if $f == null then
      (if $s.expected == null then null else "the save file is gone" end)
    elif $f == "unreadable" then "the save file is not valid JSON"
    elif ($f == $s.expected) or ($f == $s.later and $s.later != null) then null
    else "the save file differs from the last acknowledged save in " + (differing($f; $s.expected) | join(", "))
    end)
| .unacknowledged = ($f != null and $s.later != null and $f == $s.later and $f != $s.expected)
# A loss found in the file is not counted again when the next start loads it.
| .resync = (.fileLoss != null)
JQ

# Judges the life just ended: its transcript, its log and the save file it left.
judge_life() {
  local life="$1" file_text="" verdict problems inconsistent life_acks life_unacknowledged
  if grep -q '^\[error\]' "$lifelog"; then
    echo "life $life: the game logged an error:" >&2
    grep '^\[error\]' "$lifelog" | cut -c1-300 | head -3 >&2
    faults=$((faults + 1))
  fi
  [ -f "$save" ] && file_text="$(cat "$save")"
  # The temporary file of a save lives from its creation to the rename that replaces the save; one left by an
  # earlier kill stays until the next save.
  local tmp_now=""
  [ -f "$save.tmp" ] && tmp_now="$(stat -c '%i %y %s' "$save.tmp")"
  [ -n "$tmp_now" ] && [ "$tmp_now" != "$tmp_seen" ] && in_write=$((in_write + 1))
  tmp_seen="$tmp_now"
  if ! verdict="$(jq -c --slurpfile life "$transcript" --argjson state "$(cat "$state")" --arg file "$file_text" \
    --argjson exists "$([ -f "$save" ] && echo true || echo false)" -n "$judge")"; then
    echo "life $life: could not judge the transcript" >&2
    faults=$((faults + 1))
    return
  fi
  jq -c '{expected, later, fresh, resync}' <<<"$verdict" >"$state"
  read -r life_acks life_unacknowledged < <(jq -r '"\(.acks) \(.unacknowledged)"' <<<"$verdict")
  acks=$((acks + life_acks))
  [ "$life_unacknowledged" = true ] && unacknowledged=$((unacknowledged + 1))
  problems="$(jq -r '[.loss, .fileLoss] | map(select(. != null)) | .[]' <<<"$verdict")"
  if [ -n "$problems" ]; then
    losses=$((losses + 1))
    while IFS= read -r p; do echo "life $life: LOSS: $p" >&2; done <<<"$problems"
  fi
  inconsistent="$(jq -r '.inconsistent | map(join(", ")) | .[]' <<<"$verdict")"
  if [ -n "$inconsistent" ]; then
    faults=$((faults + 1))
    echo "life $life: while paused the game reported other values than it saved: $inconsistent" >&2
  fi
  # The log holds every save's text; only the save itself is under test.
  rm -f "$data"/spadework.log*
}

echo "killtest: $kills_wanted kills, seed $seed, each life 0 .. $kill_ms ms, $levels levels, folder $work"
echo '{"expected": null, "later": null, "fresh": null, "resync": false}' >"$state"
rm -f "$work/nap"
mkfifo "$work/nap"
exec {nap}<>"$work/nap"
kills=0 acks=0 losses=0 faults=0 in_write=0 unacknowledged=0 tmp_seen=""
for ((life = 1; life <= kills_wanted; life++)); do
  live
  kills=$((kills + 1))
  if [ -n "$hung" ]; then
    echo "life $life: the game gave no $hung for a minute" >&2
    faults=$((faults + 1))
  elif [ "$status" != 137 ]; then
    echo "life $life: the game ended with status $status instead of being killed" >&2
    tail -5 "$lifelog" >&2
    faults=$((faults + 1))
  fi
  judge_life "$life"
done
# One more start judges the last kill; it quits as a player would.
live last
if [ -n "$hung" ] || [ "$status" != 0 ]; then
  echo "last start: the game did not quit cleanly (status $status)" >&2
  faults=$((faults + 1))
fi
judge_life last

echo "kills $kills (while a save was written $in_write, after it was written and before it was acknowledged" \
  "$unacknowledged), saves acknowledged $acks, losses $losses, faults $faults"
[ "$losses" -eq 0 ] && [ "$faults" -eq 0 ]
