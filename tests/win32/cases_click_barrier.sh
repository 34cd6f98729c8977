# End-to-end cases of the clicks' delivery under Wine: every click lands on
# its own point however fast they follow each other, and a run refuses to
# click where no program can receive it. Sourced by run-e2e.sh.
#
# Under Wine on Xvfb the hidden main window's client origin is (437, 187)
# (cases_unattended.sh says why).

# Twelve runs of a script with four clicks and no wait anywhere, each read by
# a click recorder started beforehand: every press and release at its own
# point. Each run shifts its points, so that a click left at the previous
# run's place shows too; consecutive points lie far apart on both axes.
case_zero_wait_clicks_each_land_on_their_own_point() {
  local run points expected recorder status i
  for run in $(seq 12); do
    # Client points; the screen is 1280 x 1024.
    points=(
      $((10 + run)) 20
      $((300 + run)) 400
      $((-400 + run)) -150
      $((500 + run)) -100
    )
    write_script 0 "" "" 0 "${points[0]}" "${points[1]}" 0 "${points[2]}" "${points[3]}" 0 "" 0 \
      "${points[4]}" "${points[5]}" 0 "${points[6]}" "${points[7]}"
    wine_run "$HELPERS/click_recorder.exe" "clicks-$run.log" 4 30000 &
    recorder=$!
    wait_for_file "clicks-$run.log" 30 || fail "run $run: the recorder did not start"
    status=0
    wine_run "$TUNZO" /O 2>"stderr-$run.txt" || status=$?
    expect_eq "$status" 0 "run $run: exit code ($(cat "stderr-$run.txt"))"
    wait $recorder || fail "run $run: the recorder did not get four clicks: $(cat "clicks-$run.log")"
    expected=ready
    for i in 0 2 4 6; do
      local x=$((CLIENT_ORIGIN_X + points[i])) y=$((CLIENT_ORIGIN_Y + points[i + 1]))
      expected+=$'\n'"down $x $y"$'\n'"up $x $y"
    done
    expect_eq "$(cat "clicks-$run.log")" "$expected" "run $run: clicks recorded"
  done
}

# A correct script on a window station nobody can see (a task run whether or
# not a user is logged on): the run refuses before its first step, nothing
# started, no box; the report goes to the event log and standard error, and
# the checker run there gives the same verdict in text and JSON.
case_run_on_a_hidden_station_refuses_before_the_first_step() {
  write_script 0 "" "cmd /c cd > launched.txt" 3000 10 20 0 30 40 0 "" 0 50 60 0 70 80
  local hidden='__wineservice_winstation\Default' message status=0
  message="The desktop is not visible: clicks cannot reach any program."
  WINEDEBUG=-all,err+eventlog wine_run "$HELPERS/start_program.exe" default "\"$(windows_path "$TUNZO")\" /O" \
    "$hidden" 2>stderr.txt || status=$?
  expect_eq "$status" 1 "exit code (124: it waited)"
  # The launch would have written its file during the run's 3-second wait.
  [ ! -e launched.txt ] || fail "the first program was started"
  expect_logged_and_printed "$message" "tunzo: $(windows_path "$PWD")\\TUNZO2.CFG before line 1: $message"

  local checker
  checker="\"$(windows_path "${TUNZO%/*}/TunzoCheck.exe")\""
  status=0
  wine_run "$HELPERS/start_program.exe" default "$checker" "$hidden" >check.txt 2>&1 || status=$?
  expect_eq "$status" 1 "the checker's exit code: $(cat check.txt)"
  grep -qxF "verdict: the desktop is not visible now: a run would stop before line 1: EDesktopUnreachable: $message" \
    <(tr -d '\r' <check.txt) || fail "the checker's verdict: $(cat check.txt)"
  status=0
  wine_run "$HELPERS/start_program.exe" default "$checker --json" "$hidden" >check.json 2>&1 || status=$?
  expect_eq "$status" 1 "the checker's exit code (JSON)"
  expect_eq "$(jq -c '.verdict | [.completes, .barrier]' check.json)" '[false,"hidden"]' "the checker's JSON verdict"
}
