#!/bin/sh
# How long replaying every committed solution takes: each file of tests/data/solutions played
# headless by a Release build's zentovale, as ctest replays it, two at a time on two cores
# (taskset -c 0,1). Prints one line per solution that did not end with its level complete, then the
# count and the wall-clock total.
#
#   bench/replay_solutions.sh [BUILD_DIR] [PATTERN]    default: build/release, every solution
#                                                      (PATTERN: a shell glob such as 'level*')
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
pattern=${2:-*}
game=$build/zentovale
if [ ! -x "$game" ]; then
    echo "replay_solutions.sh: no $game (cmake --preset release -B $build && cmake --build $build --target zentovale)" >&2
    exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM

# One replay: the map is the file's name up to its window size; a "# launch" line starts the game
# its own way (the tutorial's).
cat > "$out/one.sh" <<'EOF'
#!/bin/sh
game=$1 root=$2 out=$3 solution=$4
name=$(basename "$solution" .txt)
map=$root/data/resources/levels/$(echo "$name" | sed 's/\.[0-9]*x[0-9]*$//').tmx
frames=$(sed -n 's/^# frames \([0-9]*\)$/\1/p' "$solution")
launch=$(sed -n 's/^# launch //p' "$solution")
[ -n "$launch" ] || launch="--map $map"
# shellcheck disable=SC2086
result=$("$game" --headless --input "$solution" $launch --frames "$frames" --save-dir "$out/$name/" 2>/dev/null | tail -1)
case "$launch" in
    --tutorial) echo "$result" | grep -q '"astronauts_left":0,' ;;
    *) echo "$result" | grep -q '"status":"STATUS_LEVEL_COMPLETE"' ;;
esac || echo "NOT COMPLETE: $name"
EOF
chmod +x "$out/one.sh"

count=$(ls "$root"/tests/data/solutions/$pattern.txt | wc -l)
start=$(date +%s.%N)
ls "$root"/tests/data/solutions/$pattern.txt |
    taskset -c 0,1 xargs -P 2 -n 1 "$out/one.sh" "$game" "$root" "$out" > "$out/failures"
end=$(date +%s.%N)
cat "$out/failures"
printf '%d solutions replayed on 2 cores in %.1f s; %d did not end complete\n' "$count" \
    "$(echo "$end - $start" | bc)" "$(grep -c . "$out/failures" || true)"
[ ! -s "$out/failures" ]
