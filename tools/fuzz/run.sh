#!/bin/sh
# Builds tmx_fuzzer (if needed) and runs it for the given number of seconds (default 600) on
# one core per worker, keeping the corpus it grows in build/fuzz/corpus. Crashes land in
# build/fuzz/artifacts. Usage: sh tools/fuzz/run.sh [SECONDS] [WORKERS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build/fuzz"
seconds=${1:-600}
workers=${2:-1}

if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja
fi
cmake --build "$build"
python3 "$here/make_corpus.py" "$build/seeds"
mkdir -p "$build/corpus" "$build/artifacts"
cd "$build"
if [ "$workers" -gt 1 ]; then
    parallel="-fork=$workers"
else
    parallel=""
fi
# shellcheck disable=SC2086
./tmx_fuzzer $parallel -max_total_time="$seconds" -dict="$here/tmx.dict" -max_len=65536 -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$build/artifacts/" corpus seeds
