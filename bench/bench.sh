#!/usr/bin/env bash
# Times each program against its floor (a program that only reads the same
# numbers the same way) on generated inputs, and prints a Markdown table of
# median wall times, the median of the ratios to the floor round by round
# (for the native programs also to the floor read through their own
# std::cin and to a plain read-and-parse loop) and peak resident memory, which it also writes, dated and with the
# machine, to bench/RESULTS.md. It only measures. Usage: bench/bench.sh
# [ROUNDS [PATTERN...]]: with patterns, only the rows whose workload or
# programs contain one of them are timed, and only those rows of
# bench/RESULTS.md are rewritten.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-9}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo 'usage: bench/bench.sh [ROUNDS [PATTERN...]]' >&2 && exit 2; }
shift || true
patterns=("$@")

cmake --workflow --preset bench >/dev/null
bin=build/bench
data=build/bench-data
mkdir -p "$data"
# The WebAssembly modules under Node 24, against the native programs as
# their floor; each is started by its command as released (which starts it
# as platforms.txt says), which measure runs as a program.
npm ci --no-audit --no-fund --loglevel=error
cmake --workflow --preset wasm >/dev/null
for program in halving_tally time_budget; do
    printf '#!/bin/sh\nTALLY_NODE=%s exec %s\n' "$PWD/node_modules/.bin/node" \
        "$PWD/build/wasm/$program" >"$bin/$program.wasm"
    chmod +x "$bin/$program.wasm"
done

# workload, floor, then the programs timed against it. A floor written
# FLOOR:BUFFERED:PLAIN also times each program against BUFFERED, the floor
# read through the programs' own std::cin, and PLAIN, a loop that reads the
# numbers with read(2) and parses them by hand, which are timed too.
tally=tally_floor:tally_floor_buffered:plain_read
budget=budget_floor:budget_floor_buffered:plain_read
runs=(
    "random-1e6 $tally halving_tally map_tally"
    "sequential-1e6 $tally halving_tally map_tally"
    "multiples-1e6 $tally halving_tally map_tally"
    "few-1e7 $tally halving_tally map_tally"
    "random-1e7 $tally halving_tally map_tally tally_floor_unsync"
    "random-1e8 $tally halving_tally"
    "durations-1e7 $budget time_budget"
    "random-1e6 halving_tally halving_tally.wasm"
    "random-1e7 halving_tally halving_tally.wasm"
    "durations-1e7 time_budget time_budget.wasm"
)

if ((${#patterns[@]} > 0)); then
    chosen=()
    for run in "${runs[@]}"; do
        for pattern in "${patterns[@]}"; do
            [[ $run != *"$pattern"* ]] || {
                chosen+=("$run")
                break
            }
        done
    done
    ((${#chosen[@]} > 0)) || {
        echo "bench: no row matches ${patterns[*]}" >&2
        exit 2
    }
    runs=("${chosen[@]}")
fi

# "1 core", "2 cores": the processors this run may use.
cores() { local n; n=$(nproc); if ((n == 1)); then echo "1 core"; else echo "$n cores"; fi; }

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

table() {
    echo "| workload | program | median s | floor s | ratio | to buffered floor | to plain loop | peak MB |"
    echo "|---|---|---|---|---|---|---|---|"
    for run in "${runs[@]}"; do
        read -r workload floors programs <<<"$run"
        IFS=: read -r floor buffered plain <<<"$floors"
        read -ra others <<<"${buffered:-} ${plain:-}"
        read -ra contenders <<<"$floor ${others[*]} $programs"
        programs="${others[*]} $programs"
        input=$data/$workload.txt
        [[ -s $input ]] || "$bin/gen" "$workload" >"$input"
        declare -A times=() ratios=() to_buffered=() to_plain=() rss=()
        for c in "${contenders[@]}"; do "$bin/measure" "$input" "$bin/$c" >/dev/null; done
        for ((r = 0; r < rounds; r++)); do
            # Alternate the order, so that running first or last favours no one.
            order=("${contenders[@]}")
            if ((r % 2)); then
                mapfile -t order < <(printf '%s\n' "${contenders[@]}" | tac)
            fi
            declare -A round=()
            for c in "${order[@]}"; do
                read -r t m < <("$bin/measure" "$input" "$bin/$c")
                round[$c]=$t
                times[$c]+="$t "
                rss[$c]=$m
            done
            # Each ratio is to the floor of the same round, so that the
            # machine's drift from round to round cancels out.
            ratio() { awk -v t="$1" -v f="$2" 'BEGIN { print t / f }'; }
            for c in $programs; do
                ratios[$c]+="$(ratio "${round[$c]}" "${round[$floor]}") "
                [[ -z ${buffered:-} ]] || to_buffered[$c]+="$(ratio "${round[$c]}" "${round[$buffered]}") "
                [[ -z ${plain:-} ]] || to_plain[$c]+="$(ratio "${round[$c]}" "${round[$plain]}") "
            done
            unset round
        done
        of() { tr ' ' '\n' <<<"$1" | grep . | median; }
        f=$(of "${times[$floor]}")
        for c in $programs; do
            t=$(of "${times[$c]}")
            q=$(of "${ratios[$c]}")
            b=-
            p=-
            [[ -z ${to_buffered[$c]:-} ]] || b=$(of "${to_buffered[$c]}")
            [[ -z ${to_plain[$c]:-} ]] || p=$(of "${to_plain[$c]}")
            awk -v w="$workload" -v n="$c" -v t="$t" -v f="$f" -v q="$q" -v b="$b" -v p="$p" -v m="${rss[$c]}" \
                'function r(x) { return x == "-" ? x : sprintf("%.2f", x) }
                BEGIN { printf "| %s | %s | %.3f | %.3f | %.2f | %s | %s | %.1f |\n", w, n, t, f, q, r(b), r(p), m / 1024 }'
        done
        unset times ratios to_buffered to_plain rss
    done
}

results=bench/RESULTS.md
if ((${#patterns[@]} > 0)); then
    # Rows of the table stand by their workload and program: the new ones
    # replace the old, and the rest stay as the last run wrote them.
    table | tee "$results.rows"
    awk -v rows="$results.rows" -v note="Rows matching ${patterns[*]@Q} rewritten by \`bench/bench.sh $rounds ${patterns[*]@Q}\` on $(date -u +%F), on $(cores)." '
        BEGIN { while ((getline line < rows) > 0) { split(line, f, "|"); if (f[4] != "" && line !~ /^\|---/) { new[f[2] "|" f[3]] = line; order[++n] = f[2] "|" f[3] } } }
        intable && !/^\| / { for (i = 1; i <= n; i++) if (!(order[i] in done)) print new[order[i]]; intable = 0 }
        /^\| / { split($0, f, "|"); k = f[2] "|" f[3]; if (k in new) { print new[k]; done[k] = 1; next } }
        /^\|---/ { intable = 1 }
        { print }
        END {
            if (intable) for (i = 1; i <= n; i++) if (!(order[i] in done)) print new[order[i]]
            print ""; print note
        }' "$results" >"$results.new"
    rm "$results.rows"
    mv "$results.new" "$results"
    exit 0
fi
{
    echo '# Benchmark results'
    echo
    echo "Written by \`bench/bench.sh $rounds\` on $(date -u +%F), on $(cores)," \
        "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), with" \
        "$(c++ --version | head -1); docs/bench-fuzz.md says what the rows mean."
    echo
    table
} | tee "$results.new"
mv "$results.new" "$results"
