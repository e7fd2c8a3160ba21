#!/bin/sh
# Builds every fuzz target (if needed) and runs them all at once, each for SECONDS (default 300)
# on one core, growing build/fuzz/corpus/NAME from the committed tests/data/fuzz/NAME. Crashes land
# in build/fuzz/artifacts/NAME. Prints a table of executions, coverage and findings at the end.
#
#   sh tools/fuzz/run.sh [SECONDS] [TARGET...]
#   sh tools/fuzz/run.sh merge        # fold the grown corpora back into tests/data/fuzz, minimised
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build/fuzz"

if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" >/dev/null

targets() {
    for f in "$here"/*_fuzzer.cpp; do basename "$f" .cpp; done
}

if [ "${1:-}" = merge ]; then
    for t in $(targets); do
        name=${t%_fuzzer}
        [ -d "$build/corpus/$name" ] || continue
        rm -rf "$build/merged/$name" && mkdir -p "$build/merged/$name"
        "$build/$t" -merge=1 -max_len=65536 "$build/merged/$name" "$root/tests/data/fuzz/$name" \
            "$build/corpus/$name" >/dev/null 2>&1
        rm -rf "$root/tests/data/fuzz/$name" && mv "$build/merged/$name" "$root/tests/data/fuzz/$name"
        echo "$name: $(ls "$root/tests/data/fuzz/$name" | wc -l) inputs"
    done
    exit 0
fi

seconds=${1:-300}
[ $# -gt 0 ] && shift
chosen=${*:-$(targets)}

for t in $chosen; do
    name=${t%_fuzzer}
    mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
    dict=""
    [ -f "$here/$t.dict" ] && dict="-dict=$here/$t.dict"
    # shellcheck disable=SC2086
    "$build/$t" -max_total_time="$seconds" $dict -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name/" \
        "$build/corpus/$name" "$root/tests/data/fuzz/$name" >"$build/$name.log" 2>&1 &
done
wait

printf '| target | executions | coverage (edges) | corpus | findings |\n|---|---|---|---|---|\n'
for t in $chosen; do
    name=${t%_fuzzer}
    log="$build/$name.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    corpus=$(ls "$build/corpus/$name" | wc -l)
    found=$(ls "$build/artifacts/$name" | wc -l)
    printf '| %s | %s | %s | %s | %s |\n' "$name" "${runs:-?}" "${cov:-?}" "$corpus" "$found"
done
