#!/usr/bin/env bash
# One PNG of the opening frame of every catalogue level (the start prompt tapped away, nothing yet
# moved), laid out by zv-contact-sheet eight to a row, each named by its level.
#
# usage: tools/levels/opening_sheet.sh OUT.png [BUILD_DIR] [WxH]
#   BUILD_DIR  holds zentovale and zv-contact-sheet (default: build/dev)
#   WxH        the window (default 960x540)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=${1:?usage: opening_sheet.sh OUT.png [BUILD_DIR] [WxH]}
build=${2:-$root/build/dev}
window=${3:-960x540}
for program in zentovale zv-contact-sheet; do
  [[ -x "$build/$program" ]] || { echo "opening_sheet.sh: no $build/$program (build it first)" >&2; exit 2; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The contact sheet reads the pictures of a data folder: this one holds only the screenshots, and
# the label font in a folder the sheet does not show.
mkdir -p "$scratch/data/resources/images-sd" "$scratch/data/resources/meta" "$scratch/save"
cp "$root"/data/resources/fonts-hd/dejavu_sans_24* "$scratch/data/resources/meta/"

# The start prompt's tap, in the middle of the visible area (480 points high).
width=${window%x*}
height=${window#*x}
tap_x=$(awk -v w="$width" -v h="$height" 'BEGIN { printf "%.3f", 240 * w / h }')
printf 'seed 1\nwindow %s\n1 down %s 260\n2 up %s 260\n' "$window" "$tap_x" "$tap_x" > "$scratch/tap.txt"

levels=$(grep -c '<level ' "$root/data/resources/meta/levels.xml")
failed=0
for n in $(seq 1 "$levels"); do
  shot=$(printf '%s/data/resources/images-sd/level%02d.png' "$scratch" "$n")
  # The prompt's shade gone, the level's first steps run.
  if ! "$build/zentovale" --headless --input "$scratch/tap.txt" --level "$n" --frames 8 --screenshot "$shot" \
      --save-dir "$scratch/save" > "$scratch/outcome" 2>&1; then
    echo "opening_sheet.sh: level $n: $(tail -1 "$scratch/outcome")" >&2
    failed=1
  fi
done
"$build/zv-contact-sheet" --data "$scratch/data" --columns 8 --out "$out"
exit $failed
