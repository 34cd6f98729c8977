#!/usr/bin/env bash
# A script whose first click opens a program's menu and whose second click
# picks its item still runs as always: an open toolkit menu holds the
# pointer grab, as a screen locker does, yet covers no screen, so it is no
# lock. The run ends with exit code 0, prints nothing, and the item is picked.
source "$(dirname "$0")/lib.sh"
start_xvfb

wait_line() {  # wait_line FILE TEXT [SECONDS]
  local deadline=$((SECONDS + ${3:-20}))
  while [ $SECONDS -lt $deadline ]; do
    grep -qx "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# First, what makes the case: the helper's open menu holds the pointer grab.
"$POPUP_MENU" "$WORK/first.log" &
menu_pid=$!
wait_line "$WORK/first.log" ready || fail "the menu helper never showed its window"
xdotool mousemove 300 300 click 1
wait_line "$WORK/first.log" menu || fail "the menu did not open"
held=""
for _ in $(seq 200); do
  held=$("$GRAB_PROBE")
  [ "$held" == held ] && break
  sleep 0.05
done
expect_eq "an open menu holds the pointer grab" held "$held"
xdotool mousemove 1200 1000 click 1  # outside the menu: it closes
wait_line "$WORK/first.log" closed || fail "the menu did not close"
wait "$menu_pid" || true
expect_eq "the grab ends with the menu" free "$("$GRAB_PROBE")"

# The run: its first click opens the menu at client (100, 100), screen
# (534, 265) with no window manager; the second picks the item just below.
# The wait after the pick lets the menu finish it: FLTK reads the events
# that have come in one go, and a third click that came with the pick's
# release would close the menu before the pick took effect.
"$POPUP_MENU" "$WORK/menu.log" &
menu_pid=$!
wait_line "$WORK/menu.log" ready || fail "the menu helper never showed its window"
mkdir -p "$WORK/run"
write_script "$WORK/run/TUNZO2.CFG" 0 "" "" 0 100 100 3000 130 120 2000 "" 0 1000 900 0 1100 950
cd "$WORK/run"
status=0
timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
expect_eq "exit code" 0 "$status"
expect_eq "nothing printed" "" "$(cat "$WORK/stderr")"
wait_line "$WORK/menu.log" "picked Pick" 10 || true
expect_eq "the menu opened and its item was picked" "ready;menu;picked Pick" "$(paste -sd';' "$WORK/menu.log")"
wait "$menu_pid" || true
finish
