#!/bin/sh
# How long the bot takes to solve each shipped map, and how many frames it simulates doing so: one
# line per map and window size. Uses a Release build's zv-bot; the solutions go to a scratch folder
# (the committed ones stay as they are).
#
#   bench/bot_maps.sh [BUILD_DIR] [JOBS] [MAP...]     default: build/release, 2 jobs, every map but
#                                                     the tutorial's (it needs its boards)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
jobs=${2:-2}
[ $# -ge 1 ] && shift
[ $# -ge 1 ] && shift
bot=$build/zv-bot
if [ ! -x "$bot" ]; then
    echo "bot_maps.sh: no $bot (cmake --preset release -B $build && cmake --build $build --target zv-bot zentovale)" >&2
    exit 2
fi
if [ $# -eq 0 ]; then
    set -- $(ls "$root"/data/resources/levels/*.tmx | grep -v level_tutorial.tmx)
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM

printf '%-22s %-8s %9s %12s %8s %6s %6s %s\n' map window seconds frames best_s gold silver result
total_start=$(date +%s)
for map in "$@"; do
    name=$(basename "$map")
    if "$bot" --jobs "$jobs" --out "$out" "$map" > "$out/lines" 2> "$out/err"; then result=solved; else result=FAILED; fi
    if [ ! -s "$out/lines" ]; then
        printf '%-22s %-8s %9s %12s %8s %6s %6s %s\n' "$name" - - - - - - "$result: $(tail -1 "$out/err")"
        continue
    fi
    # One JSON line per window size.
    while read -r line; do
        field() { echo "$line" | sed -n "s/.*\"$1\":\"\{0,1\}\([^,\"}]*\).*/\1/p"; }
        printf '%-22s %-8s %9s %12s %8s %6s %6s %s\n' "$name" "$(field window)" "$(field search_seconds)" \
            "$(field frames_simulated)" "$(field best_seconds)" "$(field gold)" "$(field silver)" "$result"
    done < "$out/lines"
done
echo "total $(( $(date +%s) - total_start )) s with --jobs $jobs"
