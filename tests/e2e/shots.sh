#!/usr/bin/env bash
# TUNZO_SHOTS on a real display: a PNG of the screen around each click, taken
# after the move and before the press, with the crosshair's colour at the
# point and the click recorder's colour around it, named by the run's start
# and the click's line, a page for each run that shows them with their
# records and an index.html of the runs; libpng is loaded only for it; the
# folder is made when missing, for its owner alone; a folder that cannot be
# made or written gives one warning and the run ends as it would without.
source "$(dirname "$0")/lib.sh"
start_xvfb
mkdir -p "$WORK/run"
cd "$WORK/run"

crosshair="srgb(255,0,255)"
recorder="srgb(51,102,204)"
start_click_recorder "$WORK/clicks.log" 8 0x3366cc || fail "the click recorder never got ready"

# Four clicks with pictures, the run's page and the index; then the index
# and the pages over further runs.
# The second click lies far to the left of the screen: the pointer stops at
# its edge, and the picture is cut there.
case_pictures_pages_and_index() {
  write_script TUNZO2.CFG 0 "" "" 0 10 20 0 -5000 30 0 "" 0 50 60 0 70 80

  run_unattended TUNZO_SHOTS="$WORK/shots"
  expect_clean_run "four pictures"
  expect_eq "the missing folder was made for its owner alone" 700 "$(stat -c %a "$WORK/shots")"
  expect_eq "pictures, page and index are for the owner alone" 600 \
    "$(stat -c %a "$WORK"/shots/* | sort -u | paste -sd' ')"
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
  page=$(ls "$WORK"/shots/run-*.html)
  expect_eq "the run's page shows the four pictures" 4 "$(grep -c '<img src="[0-9-]*line[0-9]*\.png"' "$page")"
  expect_eq "each with its record, HTML-escaped" 1 \
    "$(grep -c 'click lines=13-14 client=(50,60) .*class=&quot;ClickRecorder&quot;' "$page")"
  expect_eq "the page names the script and the outcome" 2 \
    "$(grep -cE "class=\"script\">$WORK/run/TUNZO2.CFG<|>exit code 0<" "$page")"
  index="$WORK/shots/index.html"
  expect_eq "the index has the run's row, linking its page" 1 \
    "$(grep -c "^<tr class=\"run\"><td><a href=\"$(basename "$page")\">" "$index")"

  # A link planted at the index's name is replaced, never written through.
  printf 'not an index\n' >"$WORK/victim"
  ln -sf "$WORK/victim" "$index"

  # libpng is mapped only when pictures are asked for.
  write_script TUNZO2.CFG 0 "" "" 0 0 0 0 0 0 0 "" 0 0 0 0 0 0
  expect_eq "no libpng without TUNZO_SHOTS" 0 \
    "$(LD_DEBUG=files timeout 60 "$TUNZO" /O 2>&1 | grep -c 'file=libpng16' || true)"
  expect_eq "libpng with it" yes \
    "$(TUNZO_SHOTS="$WORK/shots" LD_DEBUG=files timeout 60 "$TUNZO" /O 2>&1 | grep -q 'file=libpng16' && echo yes || echo no)"
  expect_eq "the link's target is untouched" "not an index" "$(cat "$WORK/victim")"
  expect_eq "the index is a file again" "regular file" "$(stat -c %F "$index")"
  # Every run keeps its row, the newest first, and its own page.
  TUNZO_SHOTS="$WORK/shots" timeout 60 "$TUNZO" /O
  expect_eq "two runs in the index, three pages" "2 3" \
    "$(grep -c '^<tr class="run">' "$index") $(ls "$WORK"/shots/run-*.html | wc -l)"
  newest=$(ls "$WORK"/shots/run-*.html | sort | tail -n1)
  expect_eq "the newest first" "$(basename "$newest")" \
    "$(grep -m1 '^<tr class="run">' "$index" | sed -E 's/^<tr class="run"><td><a href="([^"]*)".*/\1/')"
  expect_eq "no temporary file is left" "" "$(ls -A "$WORK/shots" | grep '^\.' || true)"
}

# A picture is a new file: a link planted at its name is not written
# through; one warning names the file, and the run goes on without pictures.
# The name holds the run's start to the second, so a link is planted at each
# name the next two minutes can give (the run's time-out is one); a fixed
# clock through a preloaded library hangs the sanitizer's build.
case_planted_picture() {
  mkdir "$WORK/fixed"
  printf 'not a picture\n' >"$WORK/victim"
  now=$(date +%s)
  for second in $(seq -2 120); do
    ln -s "$WORK/victim" "$WORK/fixed/$(date -d "@$((now + second))" +%Y%m%d-%H%M%S)-line05.png"
  done
  write_script TUNZO2.CFG 0 "" "" 0 10 20 0 30 40 0 "" 0 50 60 0 70 80
  run_unattended TUNZO_SHOTS="$WORK/fixed"
  expect_eq "a planted picture name: the exit code" 0 "$STATUS"
  warning=$(cat "$WORK/stderr")
  expect_eq "a planted picture name: one warning naming the file" yes \
    "$(grep -qxE "tunzo: TUNZO_SHOTS: cannot write the picture $WORK/fixed/[0-9]{8}-[0-9]{6}-line05\.png: File exists; the run goes on without pictures" <<<"$warning" && echo yes || echo "no: $warning")"
  expect_eq "the link's target is untouched" "not a picture" "$(cat "$WORK/victim")"
}

# A folder that cannot be made (its parent is missing: only the last folder
# is made): one warning naming both, and the exit code and words of the
# same run without the variable (here a run that an error stops).
case_unmakeable_folder() {
  write_script TUNZO2.CFG 0 "" "" 0 107x 0
  run_without_variable
  run_unattended TUNZO_SHOTS="$WORK/no such folder/shots" TUNZO_NO_BOX=1
  expect_eq "unwritable folder: one warning" \
    "tunzo: TUNZO_SHOTS: cannot make the folder $WORK/no such folder/shots: the folder it would be in, $WORK/no such folder, does not exist; the run goes on without pictures" \
    "$(head -n1 "$WORK/stderr")"
  expect_as_without "unwritable folder"
}

run_cases "$@"
