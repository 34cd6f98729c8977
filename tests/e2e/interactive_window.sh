#!/usr/bin/env bash
# Without "/O" the window is shown at its designed place until the user
# closes it; the process then ends with exit code 0.
source "$(dirname "$0")/lib.sh"
start_xvfb
cd "$WORK"

# The window shows with no argument and with near misses of /O.
case_shown_until_closed() {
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
}

# The title (the icon name, which taskbars show) is the file's name lowered
# as the user's locale says, its first character as it is: "TÜNZO" gives
# "Tünzo", with the Ü lowered too, and "ÜBER" keeps its first character whole.
# The window comes from the toolkit module, which a program finds beside it.
case_title_from_file_name() {
  cp "$(dirname "$TUNZO")/tunzo-toolkit.so" "$WORK/"
  for row in "TÜNZO|Tünzo" "ÜBER.BIN|Über"; do
    IFS='|' read -r file_name title <<<"$row"
    cp "$TUNZO" "$WORK/$file_name"
    LC_ALL=C.UTF-8 timeout 60 "$WORK/$file_name" &
    pid=$!
    window=$(wait_window '^Tunzo$') || { fail "[$file_name] window not shown"; continue; }
    expect_eq "[$file_name] title" "_NET_WM_ICON_NAME(UTF8_STRING) = \"$title\"" "$(xprop -id "$window" _NET_WM_ICON_NAME)"
    "$CLOSE_WINDOW" "$window"
    wait "$pid" || true
  done
}

# At 192 pixels per inch the window and its controls grow with the font,
# about twice; the points of the fields do not scale. The window stands at
# its designed place although it then sticks out of the 1280-pixel screen,
# so a point found by hand is the point an unattended run clicks.
case_scaled() {
  command -v xrdb >/dev/null || { fail "xrdb is not installed"; finish; }
  echo "Xft.dpi: 192" | xrdb -nocpp -override
  timeout 60 "$TUNZO" &
  pid=$!
  window=$(wait_window '^Tunzo$') || fail "scaled window not shown"
  read -r width height < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w, h}')
  expect_eq "scaled client area is about twice the designed one" yes \
    "$([ "$width" -ge 840 ] && [ "$width" -le 930 ] && [ "$height" -ge 350 ] && [ "$height" -le 390 ] && echo yes || echo "no: ${width}x${height}")"
  read -r client_x client_y < <(client_corner "$window")
  expect_eq "scaled window at its designed place, partly off the screen" "434 165" "$client_x $client_y"
  xdotool mousemove --sync "$client_x" "$client_y"
  xdotool windowfocus --sync "$window" key Tab space
  expect_eq "Move at 192 dpi goes to the unscaled point" "$((client_x + 300)) $((client_y + 400))" \
    "$(pointer_reaches $((client_x + 300)) $((client_y + 400)))"
  "$CLOSE_WINDOW" "$window"
  wait "$pid" || true
}

run_cases "$@"
