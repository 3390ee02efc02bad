#!/usr/bin/env bash
# Fuzzes each program through its standard input with AFL++, built with
# AddressSanitizer and UndefinedBehaviorSanitizer, for SECONDS each (all in
# parallel). A crash, a sanitizer report or an input that runs for more than a
# second fails the run; the inputs stay in build/fuzz-out/PROGRAM/default/crashes
# and .../hangs. Usage: fuzz/fuzz.sh [SECONDS] [PROGRAM...]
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
    afl-fuzz -i "fuzz/seeds/$p" -o "build/fuzz-out/$p" -t 1000 -V "$seconds" -- "build/fuzz/$p" \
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
    if ((crashes + hangs)); then
        find "build/fuzz-out/$p/default/crashes" "build/fuzz-out/$p/default/hangs" -name "id:*" >&2
        status=1
    fi
done
exit $status
