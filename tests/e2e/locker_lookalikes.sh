#!/usr/bin/env bash
# What looks like a screen locker but lets clicks through is no lock: the
# run ends with exit code 0 and prints nothing. The script's own menus (Tk,
# GTK 3, FLTK, each in a window over the whole screen that no window manager
# placed) opened by its first click and picked by its second, with no wait
# before the next click, while the menu may still hold the pointer grab;
# the same with a compositing manager (xcompmgr) running; and a full-screen
# remote-desktop viewer that holds the pointer and keyboard grabs, whose
# clicks reach the remote program (a stand-in named as TigerVNC's viewer).
source "$(dirname "$0")/lib.sh"
start_xvfb
HELPERS="$(cd "$(dirname "$0")/../helpers" && pwd)"

# Runs the script in a fresh folder; exit code in $RUN/status, standard
# error in $RUN/stderr. Click 1 opens the menu at client (100, 100), click 2
# picks its item, then clicks 3 and 4 follow with no wait at all.
run_clicks() {  # run_clicks NAME
  RUN="$WORK/$1"
  mkdir -p "$RUN"
  write_script "$RUN/TUNZO2.CFG" 0 "" "" 0 100 100 0 130 120 0 "" 0 600 700 0 620 720
  local status=0
  (cd "$RUN" && timeout 60 "$TUNZO" /O 2>"$RUN/stderr") || status=$?
  echo "$status" >"$RUN/status"
}

menu_case() {  # menu_case NAME COMMAND...
  local name=$1
  shift
  : >"$WORK/$name.log"
  "$@" "$WORK/$name.log" 2>"$WORK/$name.err" &
  local menu_pid=$!
  wait_line "$WORK/$name.log" ready || fail "$name: the window never came: $(cat "$WORK/$name.err")"
  run_clicks "$name"
  expect_eq "$name: exit code" 0 "$(cat "$RUN/status")"
  expect_eq "$name: nothing printed" "" "$(cat "$RUN/stderr")"
  expect_eq "$name: the menu opened" yes "$(grep -qx menu "$WORK/$name.log" && echo yes)"
  kill "$menu_pid" 2>/dev/null || true
  wait "$menu_pid" 2>/dev/null || true
}

all_menus() {  # all_menus SUFFIX
  menu_case "tk$1" /usr/bin/python3 "$HELPERS/tk_menu.py"
  menu_case "gtk$1" /usr/bin/python3 "$HELPERS/gtk_menu.py"
  menu_case "fltk$1" "$POPUP_MENU"
}

# The menus on a plain X server.
case_menus() { all_menus ""; }

# The menus under a compositing manager.
case_menus_under_compositor() {
  xcompmgr 2>"$WORK/xcompmgr.err" &
  compositor_pid=$!
  wait_until 30 sh -c 'xprop -root _NET_WM_CM_S0 >/dev/null 2>&1 || xdpyinfo -ext Composite | grep -q "^Composite"' ||
    fail "xcompmgr never started"
  kill -0 "$compositor_pid" || fail "xcompmgr ended: $(cat "$WORK/xcompmgr.err")"
  all_menus " under xcompmgr"
  kill "$compositor_pid" 2>/dev/null || true
}

# The viewer holds both grabs over the whole screen: the run's four clicks
# go to it, as they would to the remote desktop.
case_remote_desktop_viewer() {
  "$FULLSCREEN_VIEWER" "$WORK/viewer.log" &
  viewer_pid=$!
  wait_line "$WORK/viewer.log" ready || fail "the viewer never held the grabs"
  expect_eq "the viewer holds the pointer" held "$("$GRAB_PROBE")"
  run_clicks viewer
  expect_eq "viewer: exit code" 0 "$(cat "$RUN/status")"
  expect_eq "viewer: nothing printed" "" "$(cat "$RUN/stderr")"
  for _ in $(seq 100); do [ "$(grep -c '^up' "$WORK/viewer.log")" -ge 4 ] && break; sleep 0.05; done
  expect_eq "viewer: the four clicks reach it" "up 534 265;up 564 285;up 1034 865;up 1054 885" \
    "$(grep '^up' "$WORK/viewer.log" | paste -sd';')"
  kill "$viewer_pid" 2>/dev/null || true
}

run_cases "$@"
