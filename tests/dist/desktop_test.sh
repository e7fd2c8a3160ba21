#!/usr/bin/env bash
# The desktop file and the AppStream metadata pass their validators (offline), say what a software
# centre shows, and agree with the program, the icons and the changelog on names and version.
#   desktop_test.sh SOURCE_DIR GAME VERSION
set -euo pipefail

source_dir=$1 game=$2 version=$3
dist=$source_dir/dist
desktop=$dist/io.github.korvelab3.Zentovale.desktop
metainfo=$dist/io.github.korvelab3.Zentovale.metainfo.xml
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"

value() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(value Exec)" = zentovale ] || fail "Exec=$(value Exec): the installed program is zentovale"
[ -f "$dist/icons/scalable/$(value Icon).svg" ] || fail "Icon=$(value Icon) has no scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$dist/icons/${size}x${size}/$(value Icon).png
  [ -f "$icon" ] || fail "no $icon"
done

for element in '<metadata_license>' '<project_license>MIT AND CC-BY-SA-4.0' '<content_rating type="oars-1.1"' \
  '<description>' '<releases>' '<screenshot type="default">' \
  '<launchable type="desktop-id">io.github.korvelab3.Zentovale.desktop</launchable>'; do
  grep -qF "$element" "$metainfo" || fail "the metadata has no $element"
done

# One version everywhere: the program, the newest release in the metadata, the changelog.
[ "$("$game" --version)" = "zentovale $version" ] || fail "--version says '$("$game" --version)'"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the metadata's newest release is $newest, the project is $version"
head -1 "$dist/debian/changelog" | grep -q "^zentovale ($version) " || fail "the changelog's newest entry is not $version"
echo "desktop entry and metadata: OK"
