#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds: ./scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#
# TARGET is save, content, richtext, automation or date (or fuzz_<target>). The fuzz preset (clang 14 with
# libFuzzer, ASan and UBSan) is configured and the target built when needed. The fuzzer starts from the
# checked-in corpus (fuzz/corpus/<target>/, never written) and keeps what it finds new in
# build/fuzz/found/<target>/corpus; a crash, hang, leak or sanitizer report lands in
# build/fuzz/found/<target>/ as crash-*, timeout-*, leak-* or oom-*. At the end it prints the executions, the
# coverage and the crashes of the run, and exits non-zero if there was one.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 2 ]]; then
    echo "usage: $0 TARGET SECONDS [libFuzzer options...]   (TARGET: save content richtext automation date)" >&2
    exit 2
fi
target=${1#fuzz_}
seconds=$2
shift 2
case $target in
    save | content | richtext | automation | date) ;;
    *)
        echo "fuzz.sh: unknown target '$target' (save, content, richtext, automation or date)" >&2
        exit 2
        ;;
esac

build=build/fuzz
mkdir -p "$build"
# Several targets may start side by side: one of them configures and builds at a time.
(
    flock 9
    if [[ ! -f $build/build.ninja ]]; then
        cmake --preset fuzz >/dev/null
    fi
    cmake --build --preset fuzz --target "fuzz_$target"
) 9>"$build/.build-lock"

found=$build/found/$target
mkdir -p "$found/corpus"
# What the targets write (save files, their copies) goes to a folder of this run in memory, removed at the end.
scratch=$(mktemp -d "${FUZZ_SCRATCH:-/dev/shm}/spadework-fuzz-$target.XXXXXX" 2>/dev/null || mktemp -d)
log=$(mktemp "${TMPDIR:-/tmp}/spadework-fuzz-$target.XXXXXX.log")
trap 'rm -rf "$scratch" "$log"' EXIT

# An input that runs longer than this is a hang. An automation line may run an hour of frames, which takes the
# sanitized engine a minute or two.
timeout=60
if [[ $target == automation ]]; then
    timeout=300
fi
options=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$found/")
if [[ -f fuzz/dictionaries/$target.dict ]]; then
    options+=(-dict="fuzz/dictionaries/$target.dict")
fi
before=$(find "$found" -maxdepth 1 -type f | wc -l)
status=0
TMPDIR=$scratch SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$target" "${options[@]}" "$@" "$found/corpus" "fuzz/corpus/$target" 2>&1 |
    tee "$log" | grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)|^[[:space:]]+NEW_FUNC|^"' || status=${PIPESTATUS[0]}
after=$(find "$found" -maxdepth 1 -type f | wc -l)

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
coverage=$(grep -o -E 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+' "$log" | tail -1 || true)
echo "fuzz $target: ${executions:-?} executions in $seconds s (${rate:-?}/s, peak ${rss:-?} MB), ${coverage:-no coverage line}"
echo "fuzz $target: $((after - before)) new crash/hang/leak files in $found, libFuzzer exit status $status"
if [[ $status -ne 0 || $after -ne $before ]]; then
    ls -t "$found" | grep -v '^corpus$' | head -5 | sed "s|^|  $found/|"
    exit 1
fi
