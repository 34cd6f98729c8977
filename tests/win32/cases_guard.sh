# End-to-end cases of the window check under Wine: TunzoCheck.exe --record
# writes TUNZO2.WIN for a click recorder placed by the script; Tunzo.exe /O
# then clicks it where it was, and refuses (exit code 1, no click on any
# window) when it opens elsewhere, never comes up, or a copy of it (the same
# class, another program file) covers it; TUNZO_GUARD=0 clicks blind, and a
# screen of another size stops the run before line 1. Sourced by run-e2e.sh.

# The target covers screen (300, 200) to (699, 499); the points lie on it.
guard_script() {  # guard_script COMMAND_LINE
  write_script 0 "" "$1" 2000 "${guard_client[0]}" "${guard_client[1]}" 50 "${guard_client[2]}" \
    "${guard_client[3]}" 50 "" 50 "${guard_client[4]}" "${guard_client[5]}" 50 "${guard_client[6]}" "${guard_client[7]}"
}
guard_target() {  # guard_target LOG LEFT TOP [CLICKS]: the recorder at 400 x 300 there
  echo "$(windows_path "$PWD/programs/click_recorder.exe") $(windows_path "$PWD/$1") ${4:-4} 60000 $2 $3 400 300"
}
guard_run() {  # guard_run [VARIABLE=VALUE...]: Tunzo.exe /O here; sets guard_status
  guard_status=0
  env TUNZO_NO_BOX=1 "$@" timeout -k 10 120 "$WINE" "$TUNZO" /O >run.out 2>run.err || guard_status=$?
}

# Ends the target the recording started (it waits for more clicks).
end_recording_target() {
  local pid
  for pid in $(marked_processes TUNZO_TEST_RUN "$TUNZO_TEST_RUN"); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'recording\.log' && kill "$pid" 2>/dev/null
  done
  for _ in $(seq 100); do
    [ -z "$(processes_of_case_matching 'recording\.log')" ] && return 0
    sleep 0.1
  done
  fail "the recording's target did not end"
}

case_guard_clicks_only_the_recorded_window() {
  mkdir programs
  cp "$HELPERS/click_recorder.exe" programs/
  cp "$HELPERS/click_recorder.exe" programs/cover.exe
  # The recording: the script starts the target; xdotool clicks its points.
  # The target outlives the fourth click, whose window is read after it.
  guard_client=(0 0 0 0 0 0 0 0)
  guard_script "$(guard_target recording.log 300 200 8)"
  wine_run "${TUNZO%/*}/TunzoCheck.exe" --record >record.out 2>record.err &
  record_pid=$!
  click_recorded_points "recording: " "350 250" "450 300" "550 350" "650 450"
  expect_eq "$(tr -d '\r' <TUNZO2.WIN | grep -c '^  class: TunzoTestClickRecorder$')" 4 \
    "recording: the target's class ($(cat TUNZO2.WIN))"
  expect_eq "$(tr -d '\r' <TUNZO2.WIN | grep -ci '^  program: .*\\click_recorder\.exe$')" 4 "recording: its program"
  tr -d '\r' <TUNZO2.WIN | grep -q '^screen: [0-9]* x [0-9]* at [0-9]* dpi$' || fail "recording: no screen line"
  tr -d '\r' <TUNZO2.WIN | grep -q '^monitor: ' || fail "recording: no monitor line"
  echo "ok: the recording wrote TUNZO2.WIN"
  mapfile -t guard_client < <(tr -d '\r' <TUNZO2.CFG | sed -n '5p;6p;8p;9p;13p;14p;16p;17p')
  end_recording_target
  sed -i 's/^wait: .*\r$/wait: 3 s\r/' TUNZO2.WIN
  cp TUNZO2.WIN recorded.win

  # Where it was: four clicks, exit 0.
  guard_script "$(guard_target same.log 300 200)"
  guard_run
  expect_eq "$guard_status" 0 "same place: exit code ($(cat run.err))"
  for _ in $(seq 100); do [ "$(grep -c '^up' same.log 2>/dev/null)" -ge 4 ] && break; sleep 0.1; done
  expect_eq "$(awk '/^down/{printf "%s %s|", $2, $3}' same.log)" "350 250|450 300|550 350|650 450|" "same place: clicks"
  echo "ok: the recorded window where it was gets its four clicks"

  # Elsewhere: no click, exit 1, the report names the line and both windows.
  guard_script "$(guard_target elsewhere.log 800 600)"
  guard_run
  expect_eq "$guard_status" 1 "elsewhere: exit code"
  expect_eq "$(grep -c '^down' elsewhere.log 2>/dev/null || true)" 0 "elsewhere: clicks on the target"
  tr -d '\r' <run.err | grep -q 'The click of line 5 (the first click) at client ([-0-9]*, [-0-9]*), screen (350, 250) was not made' ||
    fail "elsewhere: report: $(cat run.err)"
  tr -d '\r' <run.err | grep -q 'Recorded: "click recorder" (class TunzoTestClickRecorder, program ' ||
    fail "elsewhere: recorded window: $(cat run.err)"
  echo "ok: elsewhere: refused, reported"

  # Covered by a window of the same class from another program file.
  wine_run "$PWD/programs/click_recorder.exe" covered.log 4 60000 300 200 400 300 &
  wait_for_file covered.log || fail "the target never came up"
  wine_run "$PWD/programs/cover.exe" cover.log 4 60000 &
  wait_for_file cover.log || fail "the cover never came up"
  guard_script ""
  guard_run
  expect_eq "$guard_status" 1 "covered: exit code"
  expect_eq "$(grep -c '^down' cover.log covered.log | awk -F: '{s+=$2} END{print s}')" 0 "covered: clicks"
  tr -d '\r' <run.err | grep -qi 'There: "click recorder" (class TunzoTestClickRecorder, program [^)]*\\cover\.exe)' ||
    fail "covered: report: $(cat run.err)"
  echo "ok: covered by another program's window: refused, reported"

  # TUNZO_GUARD=0: blind, the cover takes the clicks.
  guard_run TUNZO_GUARD=0
  expect_eq "$guard_status" 0 "TUNZO_GUARD=0: exit code ($(cat run.err))"
  for _ in $(seq 100); do [ "$(grep -c '^up' cover.log)" -ge 4 ] && break; sleep 0.1; done
  expect_eq "$(grep -c '^down' cover.log)" 4 "TUNZO_GUARD=0: the cover's clicks"
  echo "ok: TUNZO_GUARD=0 clicks blind"

  # Another screen: stops before line 1, nothing started.
  sed -i 's/^screen: [0-9]* x [0-9]* at/screen: 640 x 480 at/' TUNZO2.WIN
  guard_script "$(guard_target screen.log 300 200)"
  guard_run
  expect_eq "$guard_status" 1 "other screen: exit code"
  tr -d '\r' <run.err | grep -q 'but the clicks were recorded on 640 x 480 at' || fail "other screen: report: $(cat run.err)"
  [ ! -e screen.log ] || fail "other screen: the target was started"
  echo "ok: another screen stops the run before line 1"
}

case_guard_reports_a_program_that_never_came_up() {
  guard_client=(10 10 20 20 30 30 40 40)
  printf 'Tunzo windows 1\r\nwait: 1 s\r\nclick 1: window\r\n  class: TunzoTestClickRecorder\r\nclick 2: no window\r\nclick 3: no window\r\nclick 4: no window\r\n' >TUNZO2.WIN
  guard_script "$(windows_path "$PWD/missing.exe") --go"
  guard_run
  expect_eq "$guard_status" 1 "exit code ($(cat run.err))"
  tr -d '\r' <run.err | grep -q 'There: no window (the desktop)\. Recorded: "" (class TunzoTestClickRecorder, program unknown)\. Waited 1\.0 s\. Line 3 could not start' ||
    fail "report: $(cat run.err)"
  echo "ok: a program that never came up: refused, its launch named"
}

case_guard_waits_for_the_win32_menu_its_first_click_opens() {
  # Click 1 opens the menu where it was made, (350, 250); click 2 picks its
  # item just below and right of that corner: recorded as the menu's class.
  cp "$HELPERS/popup_menu.exe" .
  printf 'Tunzo windows 1\r\nwait: 10 s\r\nclick 1: window\r\n  class: TunzoTestMenuWindow\r\nclick 2: window\r\n  class: #32768\r\nclick 3: no window\r\nclick 4: no window\r\n' >TUNZO2.WIN
  local origin
  origin=$(wine_run "${TUNZO%/*}/TunzoCheck.exe" 2>/dev/null | tr -d '\r' | sed -n 's/^origin: client area at (\([-0-9]*\), \([-0-9]*\)).*/\1 \2/p')
  local ox=${origin% *} oy=${origin#* }
  [ -n "$ox" ] || fail "no client origin from the checker"
  write_script 0 "" "$(windows_path "$PWD/popup_menu.exe") $(windows_path "$PWD/menu.log")" 2000 \
    $((350 - ox)) $((250 - oy)) 50 $((365 - ox)) $((258 - oy)) 50 "" 50 $((1000 - ox)) $((700 - oy)) 50 \
    $((1010 - ox)) $((710 - oy))
  guard_run
  expect_eq "$guard_status" 0 "exit code ($(cat run.err))"
  for _ in $(seq 100); do grep -q '^picked' menu.log 2>/dev/null && break; sleep 0.1; done
  expect_eq "$(tr -d '\r' <menu.log | paste -sd';')" "ready;menu;picked" "the menu opened and its item was picked"
  echo "ok: the second click waited for the #32768 menu and picked its item"
}
