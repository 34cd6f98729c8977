#!/usr/bin/env bash
# The control panel driven as a user drives it: clicks on the buttons at
# their screen places, typing into the fields, Tab, Enter and Space. The
# pointer and the clicks are read from outside.
source "$(dirname "$0")/lib.sh"
start_xvfb
mkdir -p "$WORK/tools"
cp "$CLICK_RECORDER" "$WORK/tools/recorder"
cd "$WORK"

ORIGIN_X=434 ORIGIN_Y=165
# Clicks the control whose designed rectangle is given, at its centre.
click_control() {  # click_control LEFT TOP WIDTH HEIGHT
  xdotool mousemove --sync $((ORIGIN_X + $1 + $3 / 2)) $((ORIGIN_Y + $2 + $4 / 2)) click 1
}
BITBTN1="268 8 75 25" BITBTN2="24 72 75 25" BITBTN3="24 19 75 25"
EDIT2="192 132 121 21"
BUTTON1="316 71 45 25" BUTTON2="364 71 45 25" BUTTON3="316 143 45 25" BUTTON4="316 119 45 25"
# Buttons and keys take effect when the window handles them: the pointer
# is polled until it stands where expected (or a generous time-out ends it).
expect_pointer_at_client() {  # expect_pointer_at_client WHAT X Y
  expect_eq "$1" "$((ORIGIN_X + $2)) $((ORIGIN_Y + $3))" "$(pointer_reaches $((ORIGIN_X + $2)) $((ORIGIN_Y + $3)))"
}
wait_recorder_done() { wait_lines "$1" '^up' "$2" || true; }

write_script TUNZO2.CFG 0 "" "$WORK/tools/recorder clicks.log 4" 1000 1 2 0 3 4 0 "" 0 5 6 0 7 8

# Each case starts the window afresh (fields 300 and 400, the focus on the
# right-hand "Tunzo" button), with the pointer off its buttons, and closes it.
open_window() {
  timeout 120 "$TUNZO" &
  PANEL_PID=$!
  window=$(wait_window '^Tunzo$') || { fail "window not shown"; finish; }
  xdotool mousemove --sync $((ORIGIN_X + 200)) $((ORIGIN_Y + 30))
  xdotool windowfocus --sync "$window"
}
close_window() {
  "$CLOSE_WINDOW" "$window"
  local status=0
  wait "$PANEL_PID" || status=$?
  expect_eq "exit code after closing" 0 "$status"
}

# The focus starts on the right-hand "Tunzo" button: Enter performs the script.
case_enter_at_start() {
  open_window
  xdotool key Return
  wait_recorder_done "$WORK/tools/clicks.log" 4
  expect_eq "Enter at start performs the script" \
    "$((ORIGIN_X + 1)) $((ORIGIN_Y + 2));$((ORIGIN_X + 3)) $((ORIGIN_Y + 4));$((ORIGIN_X + 5)) $((ORIGIN_Y + 6));$((ORIGIN_X + 7)) $((ORIGIN_Y + 8))" \
    "$(awk '/^up/{print $2, $3}' "$WORK/tools/clicks.log" | paste -sd';')"
  close_window
}

# Tab from the start goes to "Move" (tab order 1); Space clicks it.
# Shift+Tab from "Move" goes back over the first control to the last, "^".
case_tab_order() {
  open_window
  xdotool key Tab space
  expect_pointer_at_client "Tab then Space moves to the fields' point" 300 400
  xdotool key shift+Tab shift+Tab space
  expect_pointer_at_client "Shift+Tab twice then Space is ^" 300 390
  xdotool key Tab Tab space
  expect_pointer_at_client "Tab twice then Space is Move again" 300 390
  xdotool key Tab Tab Tab Tab Tab Tab space
  expect_pointer_at_client "six Tabs further is v" 300 400
  close_window
}

# The nudge buttons: the pointer follows at once.
case_nudge_buttons() {
  open_window
  click_control $BUTTON2
  expect_pointer_at_client "=> at start gives X 310" 310 400
  click_control $BUTTON2
  click_control $BUTTON1
  click_control $BUTTON1
  expect_pointer_at_client "<= twice after => twice is back at 300" 300 400
  click_control $BUTTON3
  expect_pointer_at_client "v gives Y 410" 300 410
  click_control $BUTTON4
  click_control $BUTTON4
  expect_pointer_at_client "^ twice gives Y 390" 300 390
  close_window
}

# A bad field: the box is captioned with the application's title and names
# the text; the pointer stays where it was; the window goes on working.
case_bad_field() {
  open_window
  click_control $EDIT2
  xdotool key ctrl+a type 'abc'
  click_control $BITBTN2
  box=$(wait_exact_window tunzo) && echo "ok: error box captioned with the title" || fail "no error box titled tunzo"
  expect_eq "pointer stays on the Move button" "$((ORIGIN_X + 24 + 37)) $((ORIGIN_Y + 72 + 12))" "$(pointer_location)"
  [ -n "${box:-}" ] && press_enter_in "$box"
  wait_until 30 eval '! exact_window tunzo >/dev/null' || fail "the error box stayed"
  click_control $EDIT2
  xdotool key ctrl+a type -- '-7'
  click_control $BUTTON3
  expect_pointer_at_client "after the box the window still works" 300 3
  close_window
}

# The left "Tunzo" button moves and clicks. The recorder covers the screen,
# so the button is pressed from the keyboard: from the start (tab order 0)
# four Tabs reach it (tab order 4).
case_left_tunzo_button() {
  open_window
  xdotool key Tab Tab Tab Tab
  "$WORK/tools/recorder" "$WORK/one.log" 1 &
  wait_lines "$WORK/one.log" ready 1 || fail "click recorder not ready"
  xdotool windowfocus --sync "$window" key space
  wait_recorder_done "$WORK/one.log" 1
  expect_eq "left Tunzo clicks at the fields' point" "$((ORIGIN_X + 300)) $((ORIGIN_Y + 400))" \
    "$(awk '/^up/{print $2, $3}' "$WORK/one.log" | tail -n1)"
  close_window
}

run_cases "$@"
