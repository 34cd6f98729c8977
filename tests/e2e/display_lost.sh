#!/usr/bin/env bash
# The X server going away under a run (a session ending, a remote display
# dropped): tunzo says so in its own words, naming the display and where it
# had got to, and ends with exit code 1 at once, in both modes.
source "$(dirname "$0")/lib.sh"
cd "$WORK"
# The launch of line 3 leaves a mark: the run is then in the long wait of
# line 4, and the server can go.
printf '#!/bin/sh\ntouch "$1"\n' >"$WORK/leave-mark" && chmod +x "$WORK/leave-mark"
wait_for_mark() { wait_until 30 test -e "$WORK/mark" || fail "$1: the run never reached its wait"; rm -f "$WORK/mark"; }

# ends_after SECONDS PID: waits for PID; sets ENDED to its exit code, or to
# "hung" (and ends it) when it still runs after SECONDS.
ends_after() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$2" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  if kill -0 "$2" 2>/dev/null; then
    kill "$2"
    ENDED=hung
  else
    ENDED=0
    wait "$2" || ENDED=$?
  fi
}

# Unattended: the server ends during the wait of line 4; the click of lines
# 5 and 6 is the step that finds it gone.
case_unattended() {
  start_xvfb
  write_script TUNZO2.CFG 0 "" "$WORK/leave-mark $WORK/mark" 6000 10 10 0 10 10 0 "" 0 10 10 0 10 10
  "$TUNZO" /O 2>"$WORK/stderr" &
  pid=$!
  wait_for_mark unattended
  kill "$XVFB_PID"
  ends_after 30 "$pid"
  expect_eq "unattended: exit code" 1 "$ENDED"
  expect_eq "unattended: report" "tunzo: the X display \"$DISPLAY\" went away at lines 5 and 6 of TUNZO2.CFG (a click)." \
    "$(cat "$WORK/stderr")"
}

# By hand: the server ends while the window is shown.
case_window() {
  start_xvfb
  "$TUNZO" 2>"$WORK/stderr" &
  pid=$!
  wait_window '^Tunzo$' >/dev/null || fail "window not shown"
  kill "$XVFB_PID"
  ends_after 30 "$pid"
  expect_eq "window: exit code" 1 "$ENDED"
  expect_eq "window: report" "tunzo: the X display \"$DISPLAY\" went away while the window was shown." \
    "$(cat "$WORK/stderr")"
}

# The script run from the window: the server ends during its wait.
case_script_from_window() {
  start_xvfb
  write_script TUNZO2.CFG 0 "" "$WORK/leave-mark $WORK/mark" 6000 10 10 0 10 10 0 "" 0 10 10 0 10 10
  "$TUNZO" 2>"$WORK/stderr" &
  pid=$!
  window=$(wait_window '^Tunzo$') || fail "window not shown"
  xdotool windowfocus --sync "$window" key Return  # the focus starts on the button that runs the script
  wait_for_mark "script from the window"
  kill "$XVFB_PID"
  ends_after 30 "$pid"
  expect_eq "script from the window: exit code" 1 "$ENDED"
  expect_eq "script from the window: report" \
    "tunzo: the X display \"$DISPLAY\" went away at lines 5 and 6 of TUNZO2.CFG (a click)." "$(cat "$WORK/stderr")"
}

run_cases "$@"
