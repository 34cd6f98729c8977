#!/usr/bin/env bash
# Under a window manager that frames windows, the window's outer corner
# stands at the designed place, and an unattended run clicks where the shown
# window's client area is: a point found by hand lands on the same spot.
source "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || { echo "openbox is not installed"; exit 1; }
start_xvfb
openbox --sm-disable >/dev/null 2>&1 &
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
mkdir -p "$WORK/tools"
cp "$CLICK_RECORDER" "$WORK/tools/recorder"
cd "$WORK"

timeout 60 "$TUNZO" &
pid=$!
window=$(wait_window '^Tunzo$') || { fail "window not shown"; finish; }
sleep 0.5
client=$(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r client_x client_y <<<"$client"
expect_eq "frame extents reported" "yes" "$([ "$top" -gt 0 ] && echo yes)"
expect_eq "outer corner at the designed place" "434 165" "$((client_x - left)) $((client_y - top))"
"$CLOSE_WINDOW" "$window"
wait "$pid" || true

write_script TUNZO2.CFG 0 "" "$WORK/tools/recorder clicks.log 4" 1500 0 0 0 10 0 0 "" 0 0 20 0 455 189
status=0
timeout 60 "$TUNZO" /O || status=$?
expect_eq "unattended exit code" 0 "$status"
for _ in $(seq 50); do [ "$(grep -c '^up' "$WORK/tools/clicks.log" 2>/dev/null)" == 4 ] && break; sleep 0.1; done
expect_eq "unattended clicks at the shown window's client origin plus each point" \
  "$client_x $client_y;$((client_x + 10)) $client_y;$client_x $((client_y + 20));$((client_x + 455)) $((client_y + 189))" \
  "$(awk '/^up/{print $2, $3}' "$WORK/tools/clicks.log" | paste -sd';')"
finish
