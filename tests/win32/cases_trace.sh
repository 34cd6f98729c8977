# End-to-end cases of TUNZO_TRACE against the real Tunzo.exe under Wine.
# Sourced by run-e2e.sh, which runs every case_* function in a fresh
# directory on a fresh X display. The hidden window's client origin under
# Wine on Xvfb is (437, 187) (see cases_unattended.sh).

# The script of the traced cases: line 3 starts the click recorder in its own
# folder, then four clicks with short waits between them (see
# cases_unattended.sh for why they are there).
write_traced_script() {
  write_script 100 "Untitled - Notepad" \
    "$(windows_path "$PWD/programs/click_recorder.exe") clicks.log 4 30000" \
    2500 10 20 \
    50 30 40 \
    50 "" \
    50 50 60 \
    50 70 80
}

case_trace_names_the_window_and_process_under_each_click() {
  mkdir programs
  cp "$HELPERS/click_recorder.exe" programs/
  write_traced_script
  local status=0
  TUNZO_TRACE=1 wine_run "$TUNZO" /O 2>stderr.txt || status=$?
  expect_eq "$status" 0 "exit code"
  expect_eq "$(grep -c $'^trace .*\r$' stderr.txt)" 15 "one CR LF record for each of the 13 steps, the start and the end"
  expect_eq "$(grep -vc '^trace ' stderr.txt)" 0 "nothing else on standard error"
  tr -d '\r' <stderr.txt >records.txt
  grep -q "^trace [0-9.]* start version=\"[0-9.]*\" display=\"WinSta0\\\\\\\\Default\" screen_width=[0-9]* screen_height=[0-9]* script=\"Z:.*\\\\\\\\TUNZO2.CFG\"" records.txt ||
    fail "start record: $(grep ' start ' records.txt)"
  # WinExec tells no process id: the launch says what it knows.
  grep -q "^trace [0-9.]* launch line=3 command=\"Z:.*click_recorder.exe clicks.log 4 30000\" folder=\"Z:.*programs\"\$" records.txt ||
    fail "launch record: $(grep ' launch line=3 ' records.txt)"
  local click x y pids
  for click in "5-6 10 20" "8-9 30 40" "13-14 50 60" "16-17 70 80"; do
    read -r lines x y <<<"$click"
    grep -q "^trace [0-9.]* click lines=$lines client=($x,$y) screen=($((437 + x)),$((187 + y))) class=\"TunzoTestClickRecorder\" title=\"click recorder\" pid=[1-9][0-9]* program=\"[^\"]*click_recorder.exe\"\$" records.txt ||
      fail "click record, lines $lines: $(grep " click lines=$lines " records.txt)"
  done
  pids=$(sed -nE 's/.* click .* pid=([0-9]+) .*/\1/p' records.txt | sort -u | wc -l)
  expect_eq "$pids" 1 "the four clicks name one process"
  wait_for_file programs/clicks.log
  for i in $(seq 100); do
    [ "$(grep -c '^up' programs/clicks.log 2>/dev/null)" -ge 4 ] && break
    sleep 0.05
  done
  expect_eq "$(grep '^up' programs/clicks.log | tail -n1)" "up $((437 + 70)) $((187 + 80))" "the recorder got the last click"
  grep -q '^trace [0-9.]* end exit_code=0$' records.txt || fail "end record: $(grep ' end ' records.txt)"
}

case_trace_file_appends_and_a_bad_target_warns_once() {
  printf 'kept from before\r\n' >kept.txt
  write_script 0 "" "" 0 0 0 0 0 0 0 "" 0 0 0 0 0 0
  local i status
  for i in 1 2; do
    status=0
    TUNZO_TRACE="$(windows_path "$PWD/kept.txt")" wine_run "$TUNZO" /O 2>stderr.txt || status=$?
    expect_eq "$status" 0 "file trace, run $i: exit code"
    expect_eq "$(cat stderr.txt)" "" "file trace, run $i: nothing on standard error"
  done
  expect_eq "$(head -n1 kept.txt)" $'kept from before\r' "earlier content kept"
  expect_eq "$(wc -l <kept.txt) $(grep -c ' start ' kept.txt) $(grep -c ' end exit_code=0' kept.txt)" "31 2 2" "two runs appended"

  # A run stopped by an error: with a refused or unwritable target, one
  # warning, then what the run says without it, and its exit code.
  write_script 0 "" "" 0 107x 0
  local without=0 with target
  TUNZO_NO_BOX=1 wine_run "$TUNZO" /O 2>stderr-without.txt || without=$?
  for target in relative.txt "$(windows_path "$PWD/no such folder/t.txt")"; do
    with=0
    TUNZO_TRACE=$target TUNZO_NO_BOX=1 wine_run "$TUNZO" /O 2>stderr.txt || with=$?
    expect_eq "$with" "$without" "[$target]: the exit code of the run without it"
    expect_eq "$(tail -n +2 stderr.txt)" "$(cat stderr-without.txt)" "[$target]: then what the run says without it"
    head -n1 stderr.txt | grep -q $'^tunzo: TUNZO_TRACE: .*; the run goes on without a trace\r$' ||
      fail "[$target]: the warning: $(head -n1 stderr.txt)"
  done
  [ ! -e relative.txt ] || fail "a relative trace file was written"
}

# TUNZO_SHOTS: a PNG of the screen around each click, with the crosshair's
# colour on the point, the run's page and the index of runs; the folder is
# made when missing. What is around the point is not
# checked here: under Wine on Xvfb a copy of the screen mostly reads black
# where another process's window is (the Linux end-to-end test checks it).
case_shots_show_each_click_with_a_crosshair() {
  mkdir programs
  cp "$HELPERS/click_recorder.exe" programs/
  write_traced_script
  local status=0
  TUNZO_SHOTS="$(windows_path "$PWD/shots")" wine_run "$TUNZO" /O 2>stderr.txt || status=$?
  expect_eq "$status" 0 "exit code"
  expect_eq "$(cat stderr.txt)" "" "nothing on standard error"
  local pictures picture
  pictures=$(cd shots && ls *.png | paste -sd' ')
  grep -qE '^([0-9]{8}-[0-9]{6})-line05\.png \1-line08\.png \1-line13\.png \1-line16\.png$' <<<"$pictures" ||
    fail "picture names: $pictures"
  for picture in shots/*.png; do
    expect_eq "$(identify -format '%m %wx%h' "$picture" 2>&1)" "PNG 240x160" "$picture decodes"
    expect_eq "$(convert "$picture" -format '%[pixel:p{120,80}]' info:)" "srgb(255,0,255)" "$picture: the crosshair"
  done
  local page
  page=$(ls shots/run-*.html)
  expect_eq "$(grep -c '<img src="[0-9-]*line[0-9]*\.png"' "$page")" 4 "the run's page shows the four pictures"
  grep -q 'click lines=16-17 client=(70,80) .*class=&quot;TunzoTestClickRecorder&quot;' "$page" ||
    fail "the page's records: $(cat "$page")"
  grep -q "^<tr class=\"run\"><td><a href=\"$(basename "$page")\">.*>exit code 0<" shots/index.html ||
    fail "the index's row: $(cat shots/index.html)"
  expect_eq "$(ls -A shots | grep -c '^\.' || true)" 0 "no temporary file left"
}
