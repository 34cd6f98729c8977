#!/usr/bin/env bash
# An unattended run performs the whole script: the first launch starts the
# click recorder in its own folder, the four clicks land at the hidden
# window's client origin plus each point, the second launch enters its
# folder, and the run ends with exit code 0.
source "$(dirname "$0")/lib.sh"
start_xvfb

mkdir -p "$WORK/run" "$WORK/tools" "$WORK/second"
cp "$CLICK_RECORDER" "$WORK/tools/recorder"
printf '#!/bin/sh\npwd > "$1"\n' >"$WORK/second/write_cwd"
chmod +x "$WORK/second/write_cwd"
cd "$WORK/run"

# With no window manager the client area stands at the designed corner.
ORIGIN_X=434 ORIGIN_Y=165

# The four clicks in order at the client origin plus each point, the last
# far outside the screen, where the pointer stops at its edge and never
# wraps; lines after the 17th are never read.
case_whole_script() {
  write_script TUNZO2.CFG \
    0 "Any window title" "$WORK/tools/recorder clicks.log 4" 1500 \
    10 20 \
    '$10' -5 16 \
    200 "$WORK/second/write_cwd cwd.txt" 0 \
    300 400 \
    0 \
    100000 -100000 \
    "line 18 is never read" "garbage"
  run_unattended
  expect_clean_run "the whole script"

  # Let the recorder write its last line.
  wait_lines "$WORK/tools/clicks.log" '^up' 4 || true
  expect_eq "recorder started in its folder" "cwd $WORK/tools" "$(head -n1 "$WORK/tools/clicks.log")"
  clicks=$(grep -E '^(down|up)' "$WORK/tools/clicks.log" | awk '{print $1, $2, $3}' | paste -sd';')
  expected="down $((ORIGIN_X + 10)) $((ORIGIN_Y + 20));up $((ORIGIN_X + 10)) $((ORIGIN_Y + 20))"
  expected+=";down $((ORIGIN_X - 5)) $((ORIGIN_Y + 16));up $((ORIGIN_X - 5)) $((ORIGIN_Y + 16))"
  expected+=";down $((ORIGIN_X + 300)) $((ORIGIN_Y + 400));up $((ORIGIN_X + 300)) $((ORIGIN_Y + 400))"
  expected+=";down 1279 0;up 1279 0"
  expect_eq "clicks in order at client origin plus each point" "$expected" "$clicks"
  expect_eq "pointer left on the last point" "1279 0" "$(pointer_location)"

  wait_until 30 test -s "$WORK/second/cwd.txt" || true
  expect_eq "second launch entered its folder" "$WORK/second" "$(cat "$WORK/second/cwd.txt" 2>/dev/null)"
}

run_cases "$@"
