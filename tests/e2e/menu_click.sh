#!/usr/bin/env bash
# A script whose first click opens a program's menu and whose second click
# picks its item still runs as always: an open toolkit menu holds the
# pointer grab, as a screen locker does, yet covers no screen, so it is no
# lock. The run ends with exit code 0, prints nothing, and the item is picked.
source "$(dirname "$0")/lib.sh"
start_xvfb

# What makes the case: the helper's open menu holds the pointer grab, and
# lets it go when it closes.
case_open_menu_holds_grab() {
  "$POPUP_MENU" "$WORK/first.log" &
  local menu_pid=$!
  wait_line "$WORK/first.log" ready 20 || fail "the menu helper never showed its window"
  xdotool mousemove 300 300 click 1
  wait_line "$WORK/first.log" menu 20 || fail "the menu did not open"
  local held=""
  for _ in $(seq 200); do
    held=$("$GRAB_PROBE")
    [ "$held" == held ] && break
    sleep 0.05
  done
  expect_eq "an open menu holds the pointer grab" held "$held"
  xdotool mousemove 1200 1000 click 1  # outside the menu: it closes
  wait_line "$WORK/first.log" closed 20 || fail "the menu did not close"
  wait "$menu_pid" || true
  expect_eq "the grab ends with the menu" free "$("$GRAB_PROBE")"
}

# The run: its first click opens the menu at client (100, 100), screen
# (534, 265) with no window manager; the second picks the item just below.
# The wait after the pick lets the menu finish it: FLTK reads the events
# that have come in one go, and a third click that came with the pick's
# release would close the menu before the pick took effect.
case_run_opens_and_picks() {
  "$POPUP_MENU" "$WORK/menu.log" &
  local menu_pid=$!
  wait_line "$WORK/menu.log" ready 20 || fail "the menu helper never showed its window"
  mkdir -p "$WORK/run"
  write_script "$WORK/run/TUNZO2.CFG" 0 "" "" 0 100 100 3000 130 120 2000 "" 0 1000 900 0 1100 950
  cd "$WORK/run"
  run_unattended
  expect_clean_run "menu opened and picked"
  wait_line "$WORK/menu.log" "picked Pick" 10 || true
  expect_eq "the menu opened and its item was picked" "ready;menu;picked Pick" "$(paste -sd';' "$WORK/menu.log")"
  wait "$menu_pid" || true
}

run_cases "$@"
