#!/usr/bin/env bash
# Without "/O" the window is shown at its designed place until the user
# closes it; the process then ends with exit code 0.
source "$(dirname "$0")/lib.sh"
start_xvfb
cd "$WORK"

for first_argument in "" "/o" "-O"; do
  timeout 60 "$TUNZO" $first_argument x /O &
  pid=$!
  window=$(wait_window '^Tunzo$') || { fail "[$first_argument] window not shown"; continue; }
  geometry=$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | paste -sd' ')
  expect_eq "[$first_argument] client area" "X=434 Y=165 WIDTH=455 HEIGHT=189" "$geometry"
  "$CLOSE_WINDOW" "$window"
  status=0
  wait "$pid" || status=$?
  expect_eq "[$first_argument] exit code after closing" 0 "$status"
done
finish
