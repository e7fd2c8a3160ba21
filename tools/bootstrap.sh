#!/usr/bin/env bash
# Installs the Debian packages that building, testing and rebuilding the art need.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libbox2d-dev libtinyxml2-dev zlib1g-dev libzstd-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format librsvg2-bin fonts-dejavu-core fonts-yanone-kaffeesatz fonts-comfortaa
  sox libsox-fmt-all vorbis-tools
  xvfb xauth libgl1-mesa-dri
  desktop-file-utils appstream lintian dpkg-dev x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
