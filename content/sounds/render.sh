#!/usr/bin/env bash
# Renders one sound recipe into an Ogg Vorbis file; tools/build-assets runs it for every recipe.
#
#   content/sounds/render.sh RECIPE OUT.ogg
#
# The recipe's folder says what it is:
#   effect/NAME.sh  mono, 32 kHz, Vorbis quality 4
#   music/NAME.sh   stereo, 44.1 kHz, Vorbis quality 3
# A recipe is a bash file defining `render OUT.wav` (see lib.sh for the helpers it may use). It may
# set `peak_db` (default -3): the file is normalised to that peak, which leaves the encoder
# headroom and keeps every file below full scale. Quiet-by-nature sounds set a lower peak so that
# effects stay balanced against each other. Music is also held to an RMS level, `rms_db`
# (default -18 dBFS), so that one piece is not louder than the next: the file gets whichever of
# the two gains is smaller.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: render.sh RECIPE OUT.ogg" >&2; exit 1; }
recipe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
out=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export LC_ALL=C

case "$(basename "$(dirname "$recipe")")" in
  effect) SR=32000 channels=1 quality=4 rms_db= ;;
  music) SR=44100 channels=2 quality=3 rms_db=-18 ;;
  *) echo "render.sh: $recipe: recipes live in effect/ or music/" >&2; exit 1 ;;
esac

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
peak_db=-3

# shellcheck source=lib.sh
. "$here/lib.sh"
# shellcheck disable=SC1090
. "$recipe"

log="$WORK/sox.log"
# In a subshell of its own, so that the first failing step stops the recipe.
set +e
(
  set -e
  render "$WORK/out.wav"
) 2>"$log"
status=$?
set -e
if [ $status -ne 0 ]; then
  cat "$log" >&2
  echo "render.sh: $recipe failed" >&2
  exit 1
fi
if grep -q 'clipped' "$log"; then
  grep 'clipped' "$log" >&2
  echo "render.sh: $recipe: a step clipped; lower its volume" >&2
  exit 1
fi

gain=$(sox "$WORK/out.wav" -n stat 2>&1 | awk -v peak_db="$peak_db" -v rms_db="$rms_db" '
  /^Maximum amplitude/ { mx = $3 } /^Minimum amplitude/ { mn = -$3 } /^RMS +amplitude/ { rms = $3 }
  END {
    peak = mx > mn ? mx : mn
    if (peak <= 0) { print "silent"; exit }
    g = peak_db - 20 * log(peak) / log(10)
    if (rms_db != "" && rms > 0) { r = rms_db - 20 * log(rms) / log(10); if (r < g) g = r }
    printf "%.3f", g
  }')
[ "$gain" != silent ] || { echo "render.sh: $recipe renders silence" >&2; exit 1; }
sox -R -V2 "$WORK/out.wav" -r "$SR" -c "$channels" -C "$quality" "$WORK/out.ogg" gain "$gain" 2>"$log" \
  || { cat "$log" >&2; exit 1; }
# The encoded file must decode, and lossy coding must not have pushed a peak to full scale.
peak=$(sox "$WORK/out.ogg" -n stat 2>&1 | awk '
  /^Maximum amplitude/ { mx = $3 } /^Minimum amplitude/ { mn = -$3 }
  END { if (mx == "") print "none"; else printf "%.4f", (mx > mn ? mx : mn) }')
case "$peak" in
  none) echo "render.sh: $recipe: the encoded file does not decode" >&2; exit 1 ;;
  1.0000 | 1.*) echo "render.sh: $recipe: the encoded file reaches full scale" >&2; exit 1 ;;
esac
mv -f "$WORK/out.ogg" "$out"
