#!/usr/bin/env bash
# The Debian package and the install rules, as a player gets them: builds the game in a release
# tree (configuring one first if there is none), packages it, unpacks the package into a scratch
# root and installs the tree into a scratch prefix, and runs each copy headless from an unrelated
# folder to the main menu. Nothing may be missing and nothing may be warned about.
#   package_test.sh SOURCE_DIR RELEASE_DIR SCRATCH_DIR VERSION
set -euo pipefail

source_dir=$1 release=$2 scratch=$3 version=$4
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/elsewhere"
if [ ! -f "$release/CMakeCache.txt" ]; then
  (cd "$source_dir" && cmake --preset release -B "$release" -DZV_BENCH=OFF >"$scratch/configure.log" 2>&1) ||
    { cat "$scratch/configure.log"; fail "configuring the release build in $release"; }
fi
cmake --build "$release" --target zentovale zv_dist_docs -j 2 >"$scratch/build.log" 2>&1 ||
  { tail -40 "$scratch/build.log"; fail "building the release game in $release"; }

# The package.
cpack -G DEB --config "$release/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, got: ${debs[*]}"
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zentovale ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project is $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" == *"<"*"@"*">" ]] || fail "Maintainer: $(field Maintainer)"
# Found from the binary by dpkg-shlibdeps, not written by hand.
[[ "$(field Depends)" == *libsdl2-2.0-0* && "$(field Depends)" == *libbox2d* ]] ||
  fail "Depends: $(field Depends)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "no long description"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$scratch/files.txt"
expected=(
  /usr/games/zentovale
  /usr/share/games/zentovale/resources/meta/levels.xml
  /usr/share/games/zentovale/resources/fonts-hd/yanone_kaffeesatz_bold_1.fnt
  /usr/share/applications/io.github.korvelab3.Zentovale.desktop
  /usr/share/metainfo/io.github.korvelab3.Zentovale.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/zentovale.svg
  /usr/share/man/man6/zentovale.6.gz
  /usr/share/doc/zentovale/changelog.gz
  /usr/share/doc/zentovale/copyright
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/zentovale.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$scratch/files.txt" || fail "the package has no $path"
done
if grep -E 'README\.md$|\.tmp$' "$scratch/files.txt"; then fail "files that are not the game's"; fi

dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
readelf -S "$root/usr/games/zentovale" >"$scratch/sections.txt"
if grep -qE '\.symtab|\.debug_' "$scratch/sections.txt"; then fail "the binary is not stripped"; fi
# gzip -9n: no file name and no time stamp in the header, so rebuilding gives the same bytes.
for gz in usr/share/doc/zentovale/changelog.gz usr/share/man/man6/zentovale.6.gz; do
  gzip -t "$root/$gz" || fail "$gz is not gzip"
  header=$(od -An -tx1 -N8 "$root/$gz" | tr -d ' \n')
  [ "${header:6:10}" = "0000000000" ] || fail "$gz carries a name or a time stamp ($header)"
done
gzip -dc "$root/usr/share/doc/zentovale/changelog.gz" >"$scratch/changelog"
head -1 "$scratch/changelog" | grep -q "^zentovale ($version) " ||
  fail "the changelog's newest entry is not $version"
copyright=$root/usr/share/doc/zentovale/copyright
head -1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not machine-readable"
for licence in Expat CC-BY-SA-4.0 OFL-1.1 bitstream-vera; do
  grep -qx "License: $licence" "$copyright" || fail "the copyright file has no $licence text"
done

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$scratch/lintian.txt" 2>&1 ||
    { cat "$scratch/lintian.txt"; fail "lintian found errors"; }
fi

# Each copy reaches the main menu from a folder that has nothing to do with the game; the
# outcome line counts missing pictures and warnings, and standard error must stay empty.
run_to_menu() {
  local game=$1 name=$2
  local out
  out=$(cd "$scratch/elsewhere" && "$game" --headless --save-dir "$scratch/save-$name" --scene menu \
    --frames 60 2>"$scratch/stderr-$name.txt") || { cat "$scratch/stderr-$name.txt"; fail "$name: the run failed"; }
  [ ! -s "$scratch/stderr-$name.txt" ] || { cat "$scratch/stderr-$name.txt"; fail "$name: it warned"; }
  [[ "$out" == *'"scene":"MenuScene","missing_pictures":0,"warnings":0,'* ]] || fail "$name: $out"
}
run_to_menu "$root/usr/games/zentovale" package

# Without its data the program says where it looked, in one line, and stops.
mv "$root/usr/share/games" "$root/usr/share/games.away"
set +e
message=$(cd "$scratch/elsewhere" && "$root/usr/games/zentovale" --headless --save-dir "$scratch/save-x" 2>&1 >/dev/null)
code=$?
set -e
mv "$root/usr/share/games.away" "$root/usr/share/games"
[ $code -eq 1 ] || fail "without data: exit $code, not 1"
[ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || fail "without data: more than one line: $message"
[[ "$message" == *"$root/usr/share/games/zentovale"* ]] || fail "without data, the place is not named: $message"

# The install rules lay out the same tree under any prefix.
cmake --install "$release" --prefix "$scratch/prefix" >/dev/null
(cd "$scratch/prefix" && find . -type f | sed 's|^\.|/usr|' | sort) >"$scratch/installed.txt"
(cd "$root" && find . -type f | sed 's|^\.||' | sort) >"$scratch/packaged.txt"
diff "$scratch/packaged.txt" "$scratch/installed.txt" >/dev/null || {
  diff "$scratch/packaged.txt" "$scratch/installed.txt" | head
  fail "cmake --install and the package lay out different files"
}
run_to_menu "$scratch/prefix/games/zentovale" install

# A prefix that cannot be written fails, in CMake's words.
if cmake --install "$release" --prefix /proc/zentovale-prefix >"$scratch/unwritable.txt" 2>&1; then
  fail "installing into /proc succeeded"
fi
grep -q "CMake Error" "$scratch/unwritable.txt" || { cat "$scratch/unwritable.txt"; fail "no CMake error"; }

# The window carries the installed icon.
if command -v xvfb-run >/dev/null && command -v xprop >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$1" --save-dir "$2" --frames 100000 2>/dev/null &
    game=$!
    icon=""
    for _ in $(seq 50); do
      icon=$(xprop -name Zentovale _NET_WM_ICON 2>/dev/null | head -c 300)
      [[ "$icon" == *"Icon ("* ]] && break
      sleep 0.2
    done
    kill "$game" 2>/dev/null
    wait "$game" 2>/dev/null
    [[ "$icon" == *"Icon (128 x 128)"* ]] || { echo "window icon: ${icon:-no window}" >&2; exit 1; }
  ' icon "$scratch/prefix/games/zentovale" "$scratch/save-window" || fail "the window has no icon"
fi

rm -rf "$scratch"
echo "package and install: OK"
