#!/usr/bin/env bash
# A display that is named but does not answer: the program says so in one
# line and ends with status 1, without aborting.
set -uo pipefail
mivo=$1

display=59
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done

err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=":$display" "$mivo" 2>"$err" >/dev/null
status=$?

fail() {
    echo "unreachable-display: $*" >&2
    cat "$err" >&2
    exit 1
}
[ "$status" -eq 1 ] || fail "exit status $status, wanted 1"
[ "$(wc -l <"$err")" -eq 1 ] || fail "wanted exactly one line on stderr"
grep -q ":$display" "$err" || fail "the line does not name the display :$display"
echo "unreachable-display: $(cat "$err")"
