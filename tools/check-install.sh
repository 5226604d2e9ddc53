#!/usr/bin/env bash
# Checks what a built tree installs and packages, as a desktop expects it:
#   check-install.sh BUILD_DIR
# the staged install (binary, desktop entry, AppStream data, icon), the Windows
# resource (with the cross resource compiler), the Debian package and its
# dependencies, and a start of the installed binary in a real X server that
# ends through the window's own "退出" button.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$1
stage=$PWD/$build/stage
app_id=$(sed -n 's/^#define MIVO_APP_ID "\(.*\)"$/\1/p' "$build/generated/version.h")
fail() {
    echo "check-install: $*" >&2
    exit 1
}

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

for f in usr/bin/mivo "usr/share/applications/$app_id.desktop" \
    "usr/share/metainfo/$app_id.metainfo.xml" "usr/share/icons/hicolor/48x48/apps/$app_id.png"; do
    [ -e "$stage/$f" ] || fail "not installed: $f"
done
desktop-file-validate "$stage/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/$app_id.metainfo.xml"

icon_info=$(identify -format '%w %h %[channels] %[depth]' "$stage/usr/share/icons/hicolor/48x48/apps/$app_id.png")
case "$icon_info" in
"48 48 srgba 8") ;;
*) fail "the icon must be 48x48 with 8-bit RGBA, is: $icon_info" ;;
esac

x86_64-w64-mingw32-windres --preprocessor=cpp --preprocessor-arg=-E --preprocessor-arg=-xc \
    --preprocessor-arg=-DRC_INVOKED -i "$build/app/mivo.rc" -O coff -o "$build/app/mivo.res"
[ -s "$build/app/mivo.res" ] || fail "the Windows resource did not compile"

(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in libqt6widgets6 libcups2 fonts-arphic-uming libpoppler-cpp0v5 libzip4 libpugixml1v5; do
    grep -q "$wanted" <<<"$depends" || fail "$deb does not depend on $wanted: $depends"
done
contents=$(dpkg-deb -c "$deb")
grep -q " ./usr/bin/mivo$" <<<"$contents" || fail "$deb holds no usr/bin/mivo"
grep -q "/mivo/mivo-documents.so$" <<<"$contents" || fail "$deb holds no mivo-documents.so"
echo "check-install: $(basename "$deb") depends on: $depends"

# The installed program in a real X server: its window comes up, and a click
# on "退出" ends it with status 0.
display=:$((90 + RANDOM % 500))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY=$display "$stage/usr/bin/mivo" &
mivo=$!
window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Orvandel ' | head -n 1) ||
    fail "the installed program showed no window"
# "退出" sits at (16, 344) in the 225-pixel panel, 75 x 25.
DISPLAY=$display xdotool mousemove --window "$window" 50 356 click 1
for _ in $(seq 100); do
    kill -0 "$mivo" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$mivo" 2>/dev/null; then
    kill "$mivo"
    fail "the installed program did not end on 退出"
fi
wait "$mivo" || fail "the installed program ended with status $?"
echo "check-install: installed program started and ended through 退出"
