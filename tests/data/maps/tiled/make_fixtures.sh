#!/bin/sh
# Rebuilds the map fixtures in tests/data/maps with the Tiled editor's own command-line tools
# (Debian's `tiled` package, 1.8): the maps in src/ are opened and written back by Tiled, the
# encodings map is written by Tiled in each of its six tile-data formats (through the small
# extension zv-layer-formats.js), and render_tiled.png is Tiled's own picture of render.tmx
# (its tmxrasterizer), which the rendering test compares against.
#
#   sh tests/data/maps/tiled/make_fixtures.sh
#
# external.tmx, the .tsx files other than ext.tsx and templates/crate.tx are written by hand in
# the same format (they point at files that are missing or broken on purpose, which Tiled would
# not write back as they are).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
maps=$(dirname "$here")
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -f "$maps"/.src-* "$maps"/tilesets/.src-*' EXIT

# Tiled keeps its settings and extensions under HOME: use a throwaway one.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME/.config/tiled/extensions" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$here/zv-layer-formats.js" "$HOME/.config/tiled/extensions/"

mkdir -p "$maps/tilesets" "$maps/searchpath" "$maps/templates"
python3 "$here/make_pngs.py" "$maps"

# Tiled writes references relative to the file it writes, so each source is put beside its
# final place (under a dotted name) and exported over the fixture.
cp "$here/src/templates/crate.tx" "$maps/templates/crate.tx"
cp "$here/src/ext.tsx" "$maps/tilesets/.src-ext.tsx"
tiled --export-tileset tsx "$maps/tilesets/.src-ext.tsx" "$maps/tilesets/ext.tsx"
for name in render objects missing_image; do
    cp "$here/src/$name.tmx" "$maps/.src-$name.tmx"
    tiled --export-map tmx "$maps/.src-$name.tmx" "$maps/$name.tmx"
done
cp "$here/src/enc.tmx" "$maps/.src-enc.tmx"
for format in xml csv base64 zlib gzip zstd; do
    touch "$maps/.src-enc.zv$format"
    tiled --export-map tmx "$maps/.src-enc.zv$format" "$maps/enc_$format.tmx"
done

tmxrasterizer --no-smoothing "$maps/render.tmx" "$maps/render_tiled.png"

# Tiled must read back the same tiles from each encoding.
for format in xml csv base64 zlib gzip zstd; do
    mkdir -p "$work/csv/$format"
    tiled --export-map csv "$maps/enc_$format.tmx" "$work/csv/$format/enc.csv"
done
for format in csv base64 zlib gzip zstd; do
    diff -r "$work/csv/xml" "$work/csv/$format" >/dev/null || { echo "enc_$format.tmx differs" >&2; exit 1; }
done
echo "fixtures written to $maps"
