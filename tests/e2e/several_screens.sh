#!/usr/bin/env bash
# A display with two X screens: the window and its points are on the
# default screen, whichever screen the pointer stood on.
source "$(dirname "$0")/lib.sh"
start_xvfb -screen 1 800x600x24
mkdir -p "$WORK/tools"
cp "$CLICK_RECORDER" "$WORK/tools/recorder"
cd "$WORK"

# The pointer, standing on the second screen, is brought onto the default
# screen and clamped to that screen's size; the clicks land there.
case_pointer_from_second_screen() {
  write_script TUNZO2.CFG 0 "" "$WORK/tools/recorder clicks.log 2" 1000 10 20 0 5000 700 0 "" 0 1 2 0 3 4
  xdotool mousemove --screen 1 50 60
  run_unattended
  expect_clean_run "two screens"
  wait_lines tools/clicks.log '^up' 2 || true
  expect_eq "clicks on the default screen, the second clamped to its width" \
    "444 185;1279 865" "$(awk "/^up/{print \$2, \$3}" tools/clicks.log | head -n2 | paste -sd';')"
  expect_eq "pointer on the default screen" "screen:0" "$(xdotool getmouselocation | awk '{print $3}')"
}

run_cases "$@"
