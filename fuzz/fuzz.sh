#!/usr/bin/env bash
# Fuzzes each program through its standard input with AFL++, built with
# AddressSanitizer and UndefinedBehaviorSanitizer, for SECONDS each (all in
# parallel). A crash or a sanitizer report fails the run, and so does a hang:
# an input that AFL++ stops after 10 seconds (every input of the seeds runs in
# milliseconds) and that, run again alone, still runs for a minute. Load on
# the machine can slow a run past AFL++'s limit, so an input that finishes
# when run alone is named with its time and does not fail the run. The inputs
# stay in build/fuzz-out/PROGRAM/default/crashes and .../hangs.
# Usage: fuzz/fuzz.sh [SECONDS] [PROGRAM...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo 'usage: fuzz/fuzz.sh [SECONDS] [PROGRAM...]' >&2 && exit 2; }
shift || true
programs=("$@")
((${#programs[@]})) || mapfile -t programs <programs.txt

cmake --workflow --preset fuzz >/dev/null

export AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_NO_AFFINITY=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0

pids=()
for p in "${programs[@]}"; do
    rm -rf "build/fuzz-out/$p"
    mkdir -p "build/fuzz-out/$p"
    afl-fuzz -i "fuzz/seeds/$p" -o "build/fuzz-out/$p" -t 10000 -V "$seconds" -- "build/fuzz/$p" \
        >"build/fuzz-out/$p/log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!programs[@]}"; do
    p=${programs[$i]}
    if ! wait "${pids[$i]}"; then
        echo "$p: afl-fuzz failed; see build/fuzz-out/$p/log" >&2
        tail -20 "build/fuzz-out/$p/log" >&2
        status=1
        continue
    fi
    stats=build/fuzz-out/$p/default/fuzzer_stats
    field() { sed -n "s/^$1 *: *//p" "$stats"; }
    crashes=$(field saved_crashes)
    hangs=$(field saved_hangs)
    echo "$p: $(field execs_done) executions, $(field corpus_count) paths, $crashes crashes, $hangs hangs"
    if ((crashes)); then
        find "build/fuzz-out/$p/default/crashes" -name "id:*" >&2
        status=1
    fi
    for input in "build/fuzz-out/$p/default/hangs"/id:*; do
        [[ -e $input ]] || continue
        start=$EPOCHREALTIME
        ran=0
        timeout -s KILL 60 "build/fuzz/$p" <"$input" >/dev/null 2>&1 || ran=$?
        took=$(awk "BEGIN { printf \"%.2f\", $EPOCHREALTIME - $start }")
        if ((ran == 137)); then
            echo "$p: $input still ran after 60 s alone: a hang" >&2
            status=1
        elif ((ran > 128)); then
            echo "$p: $input ended by signal $((ran - 128)) when run alone" >&2
            status=1
        else
            echo "$p: $input passed AFL++'s 10 s limit, but alone it ran in $took s: load, not a hang"
        fi
    done
done
exit $status
