#!/usr/bin/env bash
# TUNZO_SHOTS on a real display: a PNG of the screen around each click, taken
# after the move and before the press, with the crosshair's colour at the
# point and the click recorder's colour around it, named by the run's start
# and the click's line, and an index.html that shows them with their records;
# libpng is loaded only for it; a folder that cannot be written gives one
# warning and the run ends as it would without.
source "$(dirname "$0")/lib.sh"
start_xvfb
mkdir -p "$WORK/run" "$WORK/shots"
cd "$WORK/run"

crosshair="srgb(255,0,255)"
recorder="srgb(51,102,204)"
start_click_recorder "$WORK/clicks.log" 8 0x3366cc || fail "the click recorder never got ready"
# The second click lies far to the left of the screen: the pointer stops at
# its edge, and the picture is cut there.
write_script TUNZO2.CFG 0 "" "" 0 10 20 0 -5000 30 0 "" 0 50 60 0 70 80

status=0
TUNZO_SHOTS="$WORK/shots" timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
expect_eq "exit code" 0 "$status"
expect_eq "nothing on standard error" "" "$(cat "$WORK/stderr")"
pictures=$(cd "$WORK/shots" && ls *.png | paste -sd' ')
expect_eq "one picture per click, named by the run's start and the click's line" yes \
  "$(grep -qE '^([0-9]{8}-[0-9]{6})-line05\.png \1-line08\.png \1-line13\.png \1-line16\.png$' <<<"$pictures" && echo yes || echo "no: $pictures")"
for picture in "$WORK"/shots/*.png; do
  name=$(basename "$picture")
  case $name in
    *line08.png) size="120x160" point="0,80" ;;  # cut at the screen's left edge
    *) size="240x160" point="120,80" ;;
  esac
  expect_eq "$name decodes, cut at the screen's edges" "PNG $size" "$(identify -format '%m %wx%h' "$picture" 2>&1)"
  expect_eq "$name: the crosshair at the point" "$crosshair" "$(convert "$picture" -format "%[pixel:p{$point}]" info:)"
  expect_eq "$name: the recorder around it" "$recorder $recorder" \
    "$(convert "$picture" -format '%[pixel:p{100,5}] %[pixel:p{110,150}]' info:)"
done
index="$WORK/shots/index.html"
expect_eq "the index shows the four pictures" 4 "$(grep -c '<img src="[0-9-]*line[0-9]*\.png"' "$index")"
expect_eq "each with its record, HTML-escaped" 1 \
  "$(grep -c 'click lines=13-14 client=(50,60) .*class=&quot;ClickRecorder&quot;' "$index")"

# libpng is mapped only when pictures are asked for.
write_script TUNZO2.CFG 0 "" "" 0 0 0 0 0 0 0 "" 0 0 0 0 0 0
expect_eq "no libpng without TUNZO_SHOTS" 0 \
  "$(LD_DEBUG=files timeout 60 "$TUNZO" /O 2>&1 | grep -c 'file=libpng16' || true)"
expect_eq "libpng with it" yes \
  "$(TUNZO_SHOTS="$WORK/shots" LD_DEBUG=files timeout 60 "$TUNZO" /O 2>&1 | grep -q 'file=libpng16' && echo yes || echo no)"

# A folder that cannot be written: one warning, and the exit code and words
# of the same run without the variable (here a run that an error stops).
write_script TUNZO2.CFG 0 "" "" 0 107x 0
without=0
TUNZO_NO_BOX=1 timeout 60 "$TUNZO" /O 2>"$WORK/stderr-without" || without=$?
with=0
TUNZO_SHOTS="$WORK/no such folder" TUNZO_NO_BOX=1 timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || with=$?
expect_eq "unwritable folder: the exit code of the run without it" "$without" "$with"
expect_eq "unwritable folder: one warning" \
  "tunzo: TUNZO_SHOTS: cannot write to $WORK/no such folder; the run goes on without pictures" \
  "$(head -n1 "$WORK/stderr")"
expect_eq "unwritable folder: then what the run says without it" "$(cat "$WORK/stderr-without")" \
  "$(tail -n +2 "$WORK/stderr")"
finish
