# End-to-end cases of the interactive mode: the real window of Tunzo.exe
# under Wine driven from outside with xdotool (clicks on the controls' screen
# places, typing, Tab, Enter, Space), read back through the window API
# (window_probe.exe) and the X server. Sourced by run-e2e.sh.
#
# Controls are named by their tab index, which is the order of the table:
#   0 BitBtn1 "Tunzo" (script)  1 BitBtn2 "Move"   2 Edit1 (X)   3 Edit2 (Y)
#   4 BitBtn3 "Tunzo" (click)   5 Button1 "<="     6 Button2 "=>"
#   7 Button3 "v"               8 Button4 "^"
readonly BITBTN1=0 BITBTN2=1 EDIT1=2 EDIT2=3 BITBTN3=4 BUTTON1=5 BUTTON2=6 BUTTON3=7 BUTTON4=8

probe() { wine_run "$HELPERS/window_probe.exe" "$@"; }

# Starts a program ($1, Tunzo.exe by default) in the interactive mode, waits
# for its window and gives it the keyboard; sets WINDOW_PROGRAM (its pid),
# ORIGIN_X and ORIGIN_Y (its client origin), and writes controls.txt.
start_window() {
  wine_run "${1:-$TUNZO}" &
  WINDOW_PROGRAM=$!
  probe frame >frame.txt || fail "no window shown"
  probe controls >controls.txt
  IFS=, read -r ORIGIN_X ORIGIN_Y < <(sed -n 's/^origin=//p' frame.txt)
  local window
  window=$(main_x_window)
  [ -n "$window" ] || fail "the window is not mapped on the X server"
  xdotool windowfocus --sync "$window"
}

# Closes the window as its close box does; the program must end with 0.
close_window() {
  probe close
  wait "$WINDOW_PROGRAM"
  expect_eq "$?" 0 "exit code after closing the window"
}

# Runs "$@" every 100 ms until its output is $expected (30 s at most: only
# a fault gets there, also under the emulator on a loaded machine).
eventually() {
  local expected=$1 what=$2 output i
  shift 2
  for i in $(seq 300); do
    output=$("$@")
    [ "$output" == "$expected" ] && return 0
    sleep 0.1
  done
  fail "$what: got '$output', expected '$expected'"
}

# The screen point of a client point.
screen_point() { echo "$((ORIGIN_X + $1)) $((ORIGIN_Y + $2))"; }

click_control() {
  local left top width height
  IFS=', ' read -r left top width height < <(sed -n "$(($1 + 1))p" controls.txt | cut -d'|' -f3)
  xdotool mousemove --sync $((ORIGIN_X + left + width / 2)) $((ORIGIN_Y + top + height / 2)) click 1
}

# Puts the pointer on an empty spot of the window, away from where the
# commands send it. Wine learns where the X pointer is only while it moves
# over Wine's windows, and passes a SetCursorPos to the point it believes
# the pointer already on, so the pointer is parked where Wine sees it.
park_pointer() {
  xdotool mousemove --sync $((ORIGIN_X + 5)) $((ORIGIN_Y + 180))
  eventually "$(screen_point 5 180)" "parked pointer" pointer_location
}

# Replaces a field's text by typing, as a user would.
type_into_field() {
  click_control "$1"
  xdotool key --clearmodifiers End shift+Home
  xdotool type --delay 20 -- "$2"
  eventually "$2" "text typed into field $1" probe text "$1"
}

case_window_has_the_controls_as_designed() {
  start_window
  # class|text|left,top,width,height in client pixels|... in tab order; no
  # default button; fields without a length limit.
  expect_eq "$(cat controls.txt)" "Button|Tunzo|268,8,75,25|tabstop=1|default=0|limit=0
Button|Move|24,72,75,25|tabstop=1|default=0|limit=0
Edit|300|192,72,121,21|tabstop=1|default=0|limit=2147483646
Edit|400|192,132,121,21|tabstop=1|default=0|limit=2147483646
Button|Tunzo|24,19,75,25|tabstop=1|default=0|limit=0
Button|<=|316,71,45,25|tabstop=1|default=0|limit=0
Button|=>|364,71,45,25|tabstop=1|default=0|limit=0
Button|v|316,143,45,25|tabstop=1|default=0|limit=0
Button|^|316,119,45,25|tabstop=1|default=0|limit=0" "controls"
  expect_eq "$(grep -E '^client=' frame.txt)" "client=455,189" "client area at 96 pixels per inch"
  close_window
}

case_keyboard_follows_the_tab_order_and_clicks_focused_buttons() {
  start_window
  expect_eq "$(probe focus)" $BITBTN1 "focus when the window first becomes active"
  local expected
  for expected in 1 2 3 4 5 6 7 8 0; do
    xdotool key Tab
    eventually $expected "focus after Tab" probe focus
  done
  xdotool key shift+Tab
  eventually $BUTTON4 "focus after Shift+Tab from the first control" probe focus

  # Enter in a field clicks nothing: there is no default button.
  park_pointer
  for expected in $BUTTON3 $BUTTON2 $BUTTON1 $BITBTN3 $EDIT2; do xdotool key shift+Tab; done
  eventually $EDIT2 "focus on the Y field" probe focus
  # Then Tab: once the focus has moved on, the window has handled the Enter.
  xdotool key Return Tab
  eventually $BITBTN3 "focus after Enter and Tab in the Y field" probe focus
  xdotool key shift+Tab
  eventually $EDIT2 "focus back on the Y field" probe focus
  expect_eq "$(probe text $EDIT1)" 300 "X after Enter in a field"
  expect_eq "$(pointer_location)" "$(screen_point 5 180)" "pointer after Enter in a field"

  # Space on the focused "Move", Enter on the focused "=>".
  xdotool key shift+Tab shift+Tab
  eventually $BITBTN2 "focus on Move" probe focus
  xdotool key space
  eventually "$(screen_point 300 400)" "pointer after Space on Move" pointer_location
  for expected in $EDIT1 $EDIT2 $BITBTN3 $BUTTON1 $BUTTON2; do xdotool key Tab; done
  eventually $BUTTON2 "focus on =>" probe focus
  xdotool key Return
  eventually 310 "X after Enter on =>" probe text $EDIT1
  eventually "$(screen_point 310 400)" "pointer after Enter on =>" pointer_location
  close_window
}

case_enter_right_after_start_performs_the_script() {
  # Zero delays, no launch (a started program would take the activation
  # away), four clicks on an empty spot of the window itself: the pointer
  # landing there shows the run.
  write_script 0 "" "" 0 440 180 0 440 180 0 "" 0 440 180 0 440 180
  start_window
  park_pointer
  xdotool key Return
  eventually "$(screen_point 440 180)" "pointer after Enter right after start" pointer_location
  # The window stays shown and the focus on the button: Space performs the
  # script once more.
  expect_eq "$(probe state | head -n1)" "main_visible=1 main_enabled=1 main_zoomed=0" "window after the run"
  expect_eq "$(probe focus)" $BITBTN1 "focus after the run"
  park_pointer
  xdotool key space
  eventually "$(screen_point 440 180)" "pointer after Space" pointer_location
  close_window
}

case_buttons_nudge_move_and_click_with_the_pointer_following() {
  start_window
  # A recorder under the point (300, 400) of the client area, which lies
  # below the window: it sees the click of the left "Tunzo" button.
  local x y
  read -r x y < <(screen_point 250 350)
  wine_run "$HELPERS/click_recorder.exe" clicks.log 1 30000 "$x" "$y" 100 100 &
  local recorder=$!
  wait_for_file clicks.log || fail "the click recorder did not start"
  # At start "=>" turns X into 310 and puts the pointer on (310, 400).
  local -a steps=(
    "$BUTTON2 $EDIT1 310 310 400"
    "$BUTTON3 $EDIT2 410 310 410"
    "$BUTTON4 $EDIT2 400 310 400"
    "$BUTTON1 $EDIT1 300 300 400"
  )
  local step button field text px py
  for step in "${steps[@]}"; do
    read -r button field text px py <<<"$step"
    click_control "$button"
    eventually "$text" "field $field after button $button" probe text "$field"
    eventually "$(screen_point "$px" "$py")" "pointer after button $button" pointer_location
  done
  click_control $BITBTN2
  eventually "$(screen_point 300 400)" "pointer after Move" pointer_location
  click_control $BITBTN3
  wait $recorder
  expect_eq "$(cat clicks.log)" "ready
down $(screen_point 300 400)
up $(screen_point 300 400)" "click of the left Tunzo button"
  close_window
}

case_typed_fields_nudge_with_wraparound() {
  start_window
  local -a rows=(
    " 12|$BUTTON1|2"
    "\$10|$BUTTON2|26"
    "-5|$BUTTON1|-15"
    "2147483647|$BUTTON2|-2147483639"
    "-2147483648|$BUTTON1|2147483638"
  )
  local row typed button expected
  for row in "${rows[@]}"; do
    IFS='|' read -r typed button expected <<<"$row"
    type_into_field $EDIT1 "$typed"
    click_control "$button"
    eventually "$expected" "X typed as '$typed' after button $button" probe text $EDIT1
  done
  close_window
}

case_bad_field_gives_the_error_box_and_the_window_goes_on() {
  # Under another file name the application's title changes: the box and
  # the taskbar entry carry it, the window's caption stays "Tunzo".
  cp "$TUNZO" MYCLICKER.EXE
  start_window "$PWD/MYCLICKER.EXE"
  expect_eq "$(probe state | grep -E '^(main_caption|owner|owner_iconic)=')" \
    $'main_caption=Tunzo\nowner=Myclicker\nowner_iconic=0 owner_taskbar=1' "caption and taskbar entry"
  type_into_field $EDIT2 abc
  click_control $BUTTON1
  local pointer
  pointer=$(pointer_location)
  # While the box is up the window takes no input.
  eventually "main_visible=1 main_enabled=0 main_zoomed=0" "window while the box is shown" eval 'probe state | head -n1'
  wine_run "$HELPERS/error_box.exe" Myclicker box.txt 10000 >box.info || fail "no error box captioned Myclicker"
  expect_eq "$(cat box.txt)" "'abc' is not a valid integer value." "box text"
  expect_eq "$(head -n2 box.info)" $'owner=Tunzo\nbuttons=OK' "the box's owner and buttons"
  expect_eq "$(probe text $EDIT1)" 290 "X (nudged before the error)"
  expect_eq "$(pointer_location)" "$pointer" "pointer (must not move)"

  # The window goes on working.
  eventually "main_visible=1 main_enabled=1 main_zoomed=0" "window after the box" eval 'probe state | head -n1'
  type_into_field $EDIT2 400
  click_control $BITBTN2
  eventually "$(screen_point 290 400)" "pointer after Move" pointer_location
  close_window
}

# A field of 20,000 bytes: the box holds the whole message, fitted into the
# work area with its text scrolling, and the window goes on.
case_box_of_a_20000_byte_field_fits_the_work_area() {
  start_window
  head -c 20000 /dev/zero | tr '\0' '7' >field.txt
  probe settext $EDIT2 field.txt || fail "the field's text was not set"
  eventually 20000 "the field's length" eval "probe text $EDIT2 | wc -c"
  click_control $BITBTN2
  wine_run "$HELPERS/error_box.exe" Tunzo box.txt 20000 >box.info || fail "no error box"
  printf "'%s' is not a valid integer value." "$(cat field.txt)" >expected.txt
  cmp -s box.txt expected.txt || fail "box text: $(wc -c <box.txt) bytes"
  expect_box_within_work_area Edit
  eventually "main_visible=1 main_enabled=1 main_zoomed=0" "window after the box" eval 'probe state | head -n1'
  close_window
}

case_title_is_lowered_by_the_ansi_code_page() {
  # "TÜNZO.EXE" in Windows-1252 (byte 0xDC): the taskbar entry reads
  # "Tünzo", the Ü lowered as the code page says, not left upper case.
  cp "$TUNZO" "TÜNZO.EXE"
  start_window "$PWD/TÜNZO.EXE"
  expect_eq "$(probe state | grep -a -E '^owner=')" $'owner=T\xFCnzo' "taskbar entry"
  close_window
}

case_monitor_of_another_resolution_keeps_place_and_client_size() {
  start_window
  local before
  before=$(grep -E '^(outer|client|origin)=' frame.txt)
  probe dpichanged
  expect_eq "$(probe frame | grep -E '^(outer|client|origin)=')" "$before" "frame after the resolution changed"
  click_control $BUTTON2
  eventually "$(screen_point 310 400)" "pointer after => on the other monitor" pointer_location
  close_window
}

case_start_requests_maximized_and_minimized() {
  local tunzo_path
  tunzo_path=$(windows_path "$TUNZO")
  wine_run "$HELPERS/start_program.exe" maximized "\"$tunzo_path\"" &
  local run=$!
  probe frame >frame.txt || fail "no window shown when started maximized"
  expect_eq "$(probe state | head -n1)" "main_visible=1 main_enabled=1 main_zoomed=1" "started maximized"
  [ "$(grep '^origin=' frame.txt)" != "origin=$CLIENT_ORIGIN_X,$CLIENT_ORIGIN_Y" ] ||
    fail "the client origin did not move with the maximized window"
  probe close
  wait $run
  expect_eq "$?" 0 "exit code (maximized)"

  wine_run "$HELPERS/start_program.exe" minnoactive "\"$tunzo_path\"" &
  run=$!
  eventually $'main_visible=0 main_enabled=1 main_zoomed=0\nowner_iconic=1 owner_taskbar=1' \
    "started minimized without activation" eval "probe state | grep -E '^(main_visible|owner_iconic)='"
  # Restoring the taskbar entry brings the window back, with the focus on
  # the first control.
  probe restore
  eventually "main_visible=1 main_enabled=1 main_zoomed=0" "after the entry was restored" eval 'probe state | head -n1'
  eventually $BITBTN1 "focus after restoring" probe focus
  probe close
  wait $run
  expect_eq "$?" 0 "exit code (minimized)"
}

case_layout_scales_with_the_display_resolution() {
  # 120 pixels per inch: the font grows from -11 to -14; Wine's MS Sans
  # Serif then measures 16 pixels high against the 13 of the design, so the
  # client area and the controls grow by 16/13, the window's place stays.
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null
  start_window
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null
  scaled() { echo $((($1 * 16 * 2 + 13) / 26)); }  # rounded to the nearest pixel
  expect_eq "$(grep -E '^client=' frame.txt)" "client=$(scaled 455),$(scaled 189)" "client area at 120 pixels per inch"
  expect_eq "$(grep -E '^outer=' frame.txt | cut -d, -f1-2)" "outer=434,165" "window place (never scaled)"
  expect_eq "$(sed -n '1p;3p' controls.txt | cut -d'|' -f3)" \
    "$(scaled 268),$(scaled 8),$(scaled 75),$(scaled 25)
$(scaled 192),$(scaled 72),$(scaled 121),$(scaled 21)" "BitBtn1 and Edit1 at 120 pixels per inch"
  # Points are not scaled: "=>" puts the pointer on client (310, 400).
  click_control $BUTTON2
  eventually "$(screen_point 310 400)" "pointer after => at 120 pixels per inch" pointer_location
  close_window
}
