#!/usr/bin/env bash
# An error box never outgrows the screen: a report wider than the screen
# wraps (a word too long for a line is broken at the box's edge), a text
# taller than it scrolls, and OK stays on the screen where a click closes
# the box. Seen from outside: the box's geometry (xwininfo), ink in its text
# area (the text is drawn), and a click on OK at the bottom centre.
source "$(dirname "$0")/lib.sh"
start_xvfb
SCREEN_W=1280 SCREEN_H=1024
cd "$WORK"

# Checks the box from outside, then closes it with a click on OK.
check_box_fits() {  # check_box_fits WHAT WINDOW_ID
  local what=$1 x y w h
  read -r x y w h < <(xwininfo -id "$2" |
    awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  expect_eq "$what: the box lies within the screen" yes \
    "$([ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le $SCREEN_W ] && [ $((y + h)) -le $SCREEN_H ] &&
      echo yes || echo "no: ${w}x${h}+${x}+${y}")"
  # The text area, right of the icon and above OK: some of it is ink, once
  # the box has drawn it.
  local dark=0 deadline=$((SECONDS + 30))
  while [ "$dark" -le 500 ] && [ $SECONDS -lt $deadline ]; do
    dark=$(import -window root -crop "$((w - 80))x$((h - 76))+$((x + 64))+$((y + 16))" -depth 8 gray:- |
      od -An -tu1 -v | awk '{for (i = 1; i <= NF; i++) if ($i < 128) n++} END {print n + 0}')
  done
  expect_eq "$what: the text is drawn" yes "$([ "$dark" -gt 500 ] && echo yes || echo "no: $dark dark pixels")"
  # OK stands at the bottom centre, 16 pixels above the edge, 28 high.
  xdotool mousemove --sync $((x + w / 2)) $((y + h - 30)) click 1
}

# Unattended: a delay line of 1,500 characters, one word. The box holds
# the report cut after 1023 characters.
case_unattended_long_line() {
  write_script TUNZO2.CFG "$(head -c 1500 /dev/zero | tr '\0' '7')"
  timeout 60 "$TUNZO" /O 2>/dev/null &
  pid=$!
  if box=$(wait_exact_window "Application Error"); then
    check_box_fits "1,500-character line" "$box"
  else
    fail "1,500-character line: no box"
  fi
  status=0
  wait "$pid" || status=$?
  expect_eq "1,500-character line: OK closed the box, exit code" 1 "$status"
}

# Interactive: 20,000 bytes typed into the Y field, then Move. The box
# holds the whole message, scrolling.
case_interactive_long_field() {
  rm -f TUNZO2.CFG
  timeout 120 "$TUNZO" &
  pid=$!
  window=$(wait_window '^Tunzo$') || { fail "window not shown"; finish; }
  xdotool windowfocus --sync "$window"
  ORIGIN_X=434 ORIGIN_Y=165
  xdotool mousemove --sync $((ORIGIN_X + 250)) $((ORIGIN_Y + 142)) click 1  # Edit2
  xdotool key ctrl+a
  xdotool type --delay 0 "$(head -c 20000 /dev/zero | tr '\0' '7')"
  xdotool mousemove --sync $((ORIGIN_X + 61)) $((ORIGIN_Y + 84)) click 1  # Move
  if box=$(wait_exact_window tunzo); then
    check_box_fits "20,000-byte field" "$box"
    wait_until 30 eval '! exact_window tunzo >/dev/null' || true
    expect_eq "20,000-byte field: OK closed the box" "" "$(exact_window tunzo || true)"
  else
    fail "20,000-byte field: no box"
  fi
  expect_eq "20,000-byte field: the window goes on" yes "$(kill -0 "$pid" 2>/dev/null && echo yes)"
  "$CLOSE_WINDOW" "$window"
  status=0
  wait "$pid" || status=$?
  expect_eq "20,000-byte field: exit code after closing the window" 0 "$status"
}

run_cases "$@"
