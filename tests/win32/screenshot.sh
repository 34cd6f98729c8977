#!/usr/bin/env bash
# Takes a picture of the Windows build's window as a user sees it, for the
# README: Tunzo.exe under Wine in a Wine desktop of its own (where Wine
# draws the window's frame and caption itself), on Xvfb, cut to the window.
#
# Usage: tests/win32/screenshot.sh [BUILD_DIR] [OUTPUT]
#   defaults: build/mingw-x86_64 and docs/images/window-windows.png
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build_dir=$(cd "${1:-$here/../../build/mingw-x86_64}" && pwd)
output=$(realpath -m "${2:-$here/../../docs/images/window-windows.png}")

work=$(mktemp -d /tmp/tunzo-screenshot.XXXXXX)
trap 'stop_wine; stop_display; rm -rf "$work"' EXIT
start_display
create_wine_prefix "$work/prefix"
cd "$work"
wine_run explorer /desktop=Tunzo,1024x600 "$build_dir/src/platform/win32/Tunzo.exe" &

# The window's X window (with the frame Wine draws) inside the Wine desktop.
window=""
for _ in $(seq 200); do
  window=$(main_x_window 2>/dev/null)
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 1  # let it paint
eval "$(xwininfo -id "$window" | sed -nE 's/^ +Absolute upper-left X: +(-?[0-9]+)/x=\1/p; s/^ +Absolute upper-left Y: +(-?[0-9]+)/y=\1/p; s/^ +Width: +([0-9]+)/w=\1/p; s/^ +Height: +([0-9]+)/h=\1/p')"
mkdir -p "$(dirname "$output")"
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$output"
echo "$output: ${w} x ${h}"
