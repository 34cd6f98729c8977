# What the tests do on an X display from outside, as a user would: read the
# pointer, wait for a window, press Enter in a box. Sourced by the end-to-end
# tests' lib.sh and by scripts/test-package.sh; needs xdotool and DISPLAY.

pointer_location() {  # prints "X Y"
  xdotool getmouselocation --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'
}

# Waits for a window whose name matches; prints its id.
wait_window() {  # wait_window NAME_REGEX [SECONDS]
  local deadline=$((SECONDS + ${2:-30}))
  while [ $SECONDS -lt $deadline ]; do
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Closes a box by pressing Enter in it, as a user at the keyboard would.
press_enter_in() {  # press_enter_in WINDOW_ID
  xdotool windowfocus --sync "$1"
  xdotool key Return
}
