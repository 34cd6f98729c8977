# End-to-end cases of TunzoCheck.exe --record and --schedule under Wine: the
# points are taken from xdotool's clicks on the click recorder the script
# starts (each sent once the recorder says it waits for it) and written into
# the CR LF file; the task is made and deleted through Wine's schtasks as
# far as it goes. Sourced by run-e2e.sh.

case_record_points_by_clicking() {
  # The script starts the click recorder (over the whole desktop) and gives
  # it three seconds; the old points are no numbers at all.
  write_script 0 "" "$(windows_path "$HELPERS/click_recorder.exe") $(windows_path "$PWD/clicks.log") 4" 3000 \
    x y 0 "" "" 0 "" 0 "" "" 0 "" "" "line 18 stays"
  cp TUNZO2.CFG original.cfg
  wine_run "${TUNZO%/*}/TunzoCheck.exe" --record >record.out 2>record.err &
  record_pid=$!
  click_recorded_points "" "500 300" "600 320" "700 340" "800 360"
  # The client area of the hidden window under Wine: the designed corner
  # plus the frame; the points are relative to it.
  local origin
  origin=$(tr -d '\r' <record.out | sed -n 's/.*client area at (\([-0-9]*\), \([-0-9]*\)).*/\1 \2/p' | head -n1)
  local ox=${origin% *} oy=${origin#* }
  local expected
  expected=$(printf '0\r\n\r\n%s\r\n3000\r\n%d\r\n%d\r\n0\r\n%d\r\n%d\r\n0\r\n\r\n0\r\n%d\r\n%d\r\n0\r\n%d\r\n%d\r\nline 18 stays\r\n' \
    "$(sed -n 3p original.cfg | tr -d '\r')" $((500 - ox)) $((300 - oy)) $((600 - ox)) $((320 - oy)) \
    $((700 - ox)) $((340 - oy)) $((800 - ox)) $((360 - oy)) | od -c)
  expect_eq "$(od -c <TUNZO2.CFG)" "$expected" "the CR LF file with the four points"
  cmp -s TUNZO2.CFG.bak original.cfg || fail "the previous version was not kept"
  expect_eq "$(grep -c '^down' clicks.log)" 4 "the clicks reached the click recorder"
  tr -d '\r' <record.out | grep -q '^verdict: the run would complete' || fail "no plan after: $(cat record.out)"
  expect_eq "$(ls -A | grep -c '\.new-')" 0 "no temporary file left"
  echo "ok: four clicks recorded into the CR LF file"
}

# Wine's scheduler says it created the task but keeps neither its trigger
# nor its action: --schedule reads the task back and says what is missing
# (exit code 1). The folder's name holds an apostrophe, an ampersand,
# spaces and a non-ASCII letter: the task is still known as this folder's.
case_schedule_as_far_as_wine_goes() {
  mkdir -p "it's R&D $(printf '\xc3\xa9') night" && cd "it's R&D $(printf '\xc3\xa9') night" || return
  write_script 0 "" "" 0 1 2 0 3 4 0 "" 0 5 6 0 7 8
  local name tasks status=0
  tasks="$WINEPREFIX/drive_c/windows/system32/tasks"
  wine_run "${TUNZO%/*}/TunzoCheck.exe" --schedule 07:30 </dev/null >out.txt 2>&1 || status=$?
  expect_eq "$status" 1 "--schedule exit code where the stored task lacks its parts ($(cat out.txt))"
  grep -q "the stored task tunzo-it_s_R_D_.*_night lacks the daily trigger, the action (cmd.exe running Tunzo.exe /O), the start folder" out.txt ||
    fail "what the stored task lacks is not named: $(cat out.txt)"
  name=$(sed -n 's/.*the stored task \(tunzo-[^ ]*\) lacks.*/\1/p' out.txt)
  [ -n "$name" ] && [ -f "$tasks/$name" ] || fail "no task file $tasks/$name"
  # Wine keeps its task files in UTF-8; Windows in UTF-16.
  if head -c 2 "$tasks/$name" | od -An -tx1 | grep -q 'ff fe'; then
    iconv -f UTF-16 -t UTF-8 "$tasks/$name" >task.xml
  else
    cp "$tasks/$name" task.xml
  fi
  grep -q "Made by TunzoCheck --schedule for the folder" task.xml || fail "the task file is not ours: $(head -c 600 task.xml)"
  echo "ok: --schedule made the task and said what the scheduler did not keep"
  # Ours for this folder, whatever its name holds: replaced; another's:
  # refused without --force.
  status=0
  wine_run "${TUNZO%/*}/TunzoCheck.exe" --schedule 08:00 </dev/null >out.txt 2>&1 || status=$?
  grep -q "not made for this folder" out.txt && fail "our own task taken for another's: $(cat out.txt)"
  grep -q "the stored task $name lacks" out.txt || fail "--schedule again: $(cat out.txt)"
  mkdir -p "other/${PWD##*/}"
  (cd "other/${PWD##*/}" && write_script 0 && status=0 &&
    { wine_run "${TUNZO%/*}/TunzoCheck.exe" --schedule 09:00 </dev/null >../../out.txt 2>&1 || status=$?; } &&
    expect_eq "$status" 1 "another folder's task refused ($(cat ../../out.txt))" &&
    grep -q "the task $name was not made for this folder; --force replaces it" ../../out.txt ||
    fail "another folder's task: $(cat ../../out.txt)")
  echo "ok: rescheduled; another folder's task refused"
  status=0
  wine_run "${TUNZO%/*}/TunzoCheck.exe" --unschedule </dev/null >out.txt 2>&1 || status=$?
  expect_eq "$status" 0 "--unschedule exit code ($(cat out.txt))"
  [ -f "$tasks/$name" ] && fail "the task file is still there after --unschedule"
  echo "ok: --unschedule deleted the task"
}

case_record_shell_line_for_cmd() {
  # --shell writes line 3 as cmd /s /c "COMMAND": cmd gets the command as
  # typed, && and the apostrophe included; the recording's launch runs it.
  cp "$HELPERS/command_line_recorder.exe" .
  local recorder log command
  recorder=$(windows_path "$PWD/command_line_recorder.exe")
  log=$(windows_path "$PWD/line.log")
  command="set COMMAND_LINE_LOG=$log& \"$recorder\" today's \"two words\" && echo yes> done.txt"
  # A window over the whole desktop, so that Wine passes on the clicks and keys.
  wine_run "$HELPERS/click_recorder.exe" clicks.log 4 &
  wait_for_file clicks.log || fail "the click recorder did not start"
  # Typed at a prompt, as a user would: the batch file's carets keep cmd
  # from reading the & and > itself; TunzoCheck takes the rest of its line.
  local escaped=${command//&/^&}
  printf '"%s" --record --shell %s\r\n' "$(windows_path "${TUNZO%/*}/TunzoCheck.exe")" "${escaped//>/^>}" >record.bat
  wine_run cmd /c record.bat >record.out 2>record.err &
  record_pid=$!
  await_recorded_click 1 || fail "never waited for click 1: $(cat record.out record.err)"
  # Enter with a window everywhere: said so, and the click is still waited for.
  local i
  for i in $(seq 100); do
    tr -d '\r' <record.out | grep -q '^click 1: windows cover the screen' && break
    xdotool key Return
    sleep 0.2
  done
  tr -d '\r' <record.out | grep -q '^click 1: windows cover the screen' || fail "Enter not taken: $(cat record.out)"
  click_recorded_points "" "500 300" "600 320" "700 340" "800 360"
  expect_eq "$(sed -n 3p TUNZO2.CFG | tr -d '\r')" "cmd /s /c \"$command\"" "line 3"
  tr -d '\r' <record.out | grep -qxF "  cmd runs: $command" || fail "what cmd runs not shown: $(head -3 record.out)"
  wait_for_file line.log || fail "the program never ran"
  grep -qF "\"$recorder\" today's \"two words\"" line.log || fail "the program got: $(cat line.log)"
  grep -q '^yes' done.txt || fail "the command after && did not run"
  echo "ok: --shell: line 3 is cmd's, the program got today's and \"two words\", && ran; Enter was taken"
}

case_record_refuses_what_no_person_recorded() {
  # Refused unread, before the run, the file as it was (exit code 4): a file
  # over 1 MB, and one with a second name that a new file would part it from.
  local status
  head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' '7' >TUNZO2.CFG
  status=0
  wine_run "${TUNZO%/*}/TunzoCheck.exe" --record </dev/null >out.txt 2>&1 || status=$?
  expect_eq "$status" 4 "a file over 1 MB: exit code ($(cat out.txt))"
  tr -d '\r' <out.txt | grep -q 'is not recorded into: it holds more than 1024 KB' || fail "over 1 MB: $(cat out.txt)"
  write_script 0 "" "" 0 1 2 0 3 4 0 "" 0 5 6 0 7 8
  cp TUNZO2.CFG original.cfg
  ln TUNZO2.CFG second-name.cfg
  status=0
  wine_run "${TUNZO%/*}/TunzoCheck.exe" --record </dev/null >out.txt 2>&1 || status=$?
  expect_eq "$status" 4 "a hard-linked script: exit code ($(cat out.txt))"
  tr -d '\r' <out.txt | grep -q 'it has 1 other hard link' || fail "hard link: $(cat out.txt)"
  cmp -s TUNZO2.CFG original.cfg && [ "$(stat -c %h TUNZO2.CFG)" = 2 ] || fail "the hard-linked script changed"
  echo "ok: a file over 1 MB and a hard-linked script refused, as they were"
}
