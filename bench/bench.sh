#!/usr/bin/env bash
# Times each program against its floor (a program that only reads the same
# numbers the same way) on generated inputs, and prints a Markdown table of
# median wall times, their ratio and peak resident memory, which it also
# writes, dated and with the machine, to bench/RESULTS.md. It only
# measures. Usage: bench/bench.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-9}

cmake --workflow --preset bench >/dev/null
bin=build/bench
data=build/bench-data
mkdir -p "$data"

# workload, program, floor
runs=(
    "random-1e6 halving_tally tally_floor"
    "sequential-1e6 halving_tally tally_floor"
    "multiples-1e6 halving_tally tally_floor"
    "few-1e7 halving_tally tally_floor"
    "random-1e7 halving_tally tally_floor"
    "durations-1e7 time_budget budget_floor"
    "random-1e7 halving_tally_no_prefetch tally_floor"
    "random-1e7 tally_floor_unsync tally_floor"
)

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

table() {
    echo "| workload | program | median s | floor s | ratio | peak MB | ordered map ratio | ordered map peak MB |"
    echo "|---|---|---|---|---|---|---|---|"
    for run in "${runs[@]}"; do
        read -r workload program floor <<<"$run"
        input=$data/$workload.txt
        [[ -s $input ]] || "$bin/gen" "$workload" >"$input"
        contenders=("$program" "$floor")
        [[ $program == halving_tally ]] && contenders+=(map_tally)
        declare -A times=() rss=()
        for c in "${contenders[@]}"; do "$bin/measure" "$input" "$bin/$c" >/dev/null; done
        for ((r = 0; r < rounds; r++)); do
            # Alternate the order, so that running first or last favours no one.
            order=("${contenders[@]}")
            if ((r % 2)); then
                mapfile -t order < <(printf '%s\n' "${contenders[@]}" | tac)
            fi
            for c in "${order[@]}"; do
                read -r t m < <("$bin/measure" "$input" "$bin/$c")
                times[$c]+="$t "
                rss[$c]=$m
            done
        done
        p=$(tr ' ' '\n' <<<"${times[$program]}" | grep . | median)
        f=$(tr ' ' '\n' <<<"${times[$floor]}" | grep . | median)
        map_time=- map_rss=-
        if [[ -n ${times[map_tally]:-} ]]; then
            map_time=$(tr ' ' '\n' <<<"${times[map_tally]}" | grep . | median)
            map_time=$(awk -v t="$map_time" -v f="$f" 'BEGIN { printf "%.2f", t / f }')
            map_rss=$(awk -v k="${rss[map_tally]}" 'BEGIN { printf "%.1f", k / 1024 }')
        fi
        awk -v w="$workload" -v n="$program" -v p="$p" -v f="$f" -v m="${rss[$program]}" \
            -v mt="$map_time" -v mm="$map_rss" \
            'BEGIN { printf "| %s | %s | %.3f | %.3f | %.2f | %.1f | %s | %s |\n", w, n, p, f, p / f, m / 1024, mt, mm }'
        unset times rss
    done
}

results=bench/RESULTS.md
{
    echo '# Benchmark results'
    echo
    echo "Written by \`bench/bench.sh $rounds\` on $(date -u +%F), on $(nproc) cores," \
        "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), with" \
        "$(c++ --version | head -1); HACKING.md says what the rows mean."
    echo
    table
} | tee "$results.new"
mv "$results.new" "$results"
