#!/bin/sh
# Runs a test program on a display server of its own (Xvfb) inside a session bus of its own, as
# the desktop tests need: the app is one instance per session bus.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (scripts/deps installs it); the desktop tests need a display server"
    exit 77
fi
for tool in dbus-run-session xdotool xclip xprop gio import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing $tool (scripts/deps installs it)" >&2; exit 1; }
done
# No accessibility bus: the tests look at pixels and the clipboard.
export GTK_A11Y=none
unset WAYLAND_DISPLAY
# The sanitizer build's apps: what fontconfig keeps until exit is not theirs.
LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$@"
