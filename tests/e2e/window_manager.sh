#!/usr/bin/env bash
# Under a window manager that frames windows, the window's outer corner
# stands at the designed place, and an unattended run clicks where the shown
# window's client area is: a point found by hand lands on the same spot.
source "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || { echo "openbox is not installed"; exit 1; }

mkdir -p "$WORK/tools"
cp "$CLICK_RECORDER" "$WORK/tools/recorder"
cd "$WORK"

# The frame's extents and the client area's corner, "LEFT RIGHT TOP BOTTOM
# X Y", once the window manager has framed the window and the corner has
# stood still for a moment (a framed window is placed, then may move).
framed_geometry() {  # framed_geometry WINDOW_ID
  local extents corner last="" still=0
  for _ in $(seq 600); do
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    corner=$(client_corner "$1" 2>/dev/null || true)
    if [ -n "$extents" ] && [ "$extents $corner" == "$last" ]; then
      still=$((still + 1))
      [ $still -ge 5 ] && { echo "$last"; return 0; }
    else
      still=0
    fi
    last="$extents $corner"
    sleep 0.05
  done
  return 1
}

# A window manager that reads the frame hints only when it is asked to map
# the window sees move and close only (functions 0x24), a title, border and
# menu without minimize or maximize boxes (decorations 0x1a), from the first
# map on; and the window, scaled past the screen's edge, at its place.
case_map_time_hints() {
  start_xvfb
  echo "Xft.dpi: 192" | xrdb -nocpp -override
  "$MAP_TIME_WM" >"$WORK/wm.log" &
  wm_pid=$!
  wait_lines "$WORK/wm.log" ready 1 || fail "the map-time window manager did not start"
  timeout 60 "$TUNZO" &
  pid=$!
  window=$(wait_window '^Tunzo$') || fail "window not shown under the map-time window manager"
  expect_eq "frame hints read when the window is first mapped" "motif 3 24 1a" \
    "$(grep "^map $(printf '0x%x' "${window:-0}") " "$WORK/wm.log" | head -n1 | cut -d' ' -f3-)"
  expect_eq "scaled window at its designed place" "434 165" \
    "$(client_corner "$window")"
  "$CLOSE_WINDOW" "$window"
  wait "$pid" || true
  kill "$wm_pid" "$XVFB_PID"
  wait "$wm_pid" "$XVFB_PID" 2>/dev/null || true
}

# Under Openbox, the shown window is framed at its place, and the
# unattended run clicks at the shown window's client area.
case_openbox() {
  start_xvfb
  openbox --sm-disable >/dev/null 2>&1 &
  # Openbox names itself on the root window before it handles events; a
  # window shown then gets no frame in time and stands unframed. A probe
  # window, framed, shows that openbox is at work.
  wait_until 30 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || fail "openbox did not start"
  timeout 60 "$TUNZO" &
  pid=$!
  window=$(wait_window '^Tunzo$' 30) && framed_geometry "$window" >/dev/null || fail "openbox framed no probe window"
  "$CLOSE_WINDOW" "${window:-0}" || true
  wait "$pid" || true

  timeout 60 "$TUNZO" &
  pid=$!
  window=$(wait_window "^Tunzo$" 30) || { fail "window not shown"; return 0; }
  geometry=$(framed_geometry "$window") || fail "the window's frame and place never settled"
  read -r left right top bottom client_x client_y <<<"${geometry:-0 0 0 0 0 0}"
  expect_eq "frame extents reported" "yes" "$([ "$top" -gt 0 ] && echo yes)"
  expect_eq "outer corner at the designed place" "434 165" "$((client_x - left)) $((client_y - top))"
  # Openbox lets no frame hint take away minimizing (nor closing); it allows
  # what the fixed frame leaves: moving and closing, never resizing or maximizing.
  actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
  expect_eq "the window manager allows moving and closing, not resizing or maximizing" "MOVE CLOSE" \
    "$(for a in MOVE CLOSE RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do grep -q "_NET_WM_ACTION_$a\b" <<<"$actions" && echo -n "$a "; done | xargs)"
  "$CLOSE_WINDOW" "$window"
  wait "$pid" || true

  write_script TUNZO2.CFG 0 "" "$WORK/tools/recorder clicks.log 4" 1500 0 0 0 10 0 0 "" 0 0 20 0 455 189
  status=0
  timeout 60 "$TUNZO" /O || status=$?
  expect_eq "unattended exit code" 0 "$status"
  wait_lines "$WORK/tools/clicks.log" '^up' 4 || true
  expect_eq "unattended clicks at the shown window's client origin plus each point" \
    "$client_x $client_y;$((client_x + 10)) $client_y;$client_x $((client_y + 20));$((client_x + 455)) $((client_y + 189))" \
    "$(awk '/^up/{print $2, $3}' "$WORK/tools/clicks.log" | paste -sd';')"
}

run_cases "$@"
