#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
# Skips apt when everything is there already, so repeated runs stay quick.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang-format
    qt6-base-dev libgl-dev libxkbcommon-dev qt6-translations-l10n
    libcups2-dev libgtest-dev libbenchmark-dev
    fonts-arphic-uming fonts-wqy-zenhei fonts-dejavu-core
    xvfb xauth xdotool x11-utils
    cups-daemon cups-client cups-bsd poppler-utils
    libxlsxwriter-dev python3-openpyxl libfreexl-dev
    libboost-dev libzip-dev libpugixml-dev libpoppler-cpp-dev
    desktop-file-utils appstream imagemagick file dpkg-dev
    binutils-mingw-w64-x86-64
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
