# End-to-end cases of TunzoCheck.exe under Wine: for a table of scripts its
# verdict is what Tunzo.exe /O reports and its last click point is where the
# run leaves the pointer; it foresees, word for word, the lines the run
# prints for launches that cannot start, and shows the command line a
# started program receives; and it never acts. Sourced by run-e2e.sh.

# The checker's verdict for the script here: "complete" or "KIND|MESSAGE."
check_verdict() {
  local text
  text=$(wine_run "${TUNZO%/*}/TunzoCheck.exe" | tr -d '\r' | sed -n 's/^verdict: //p')
  if [ "$text" == "the run would complete" ]; then echo complete; return; fi
  sed -E 's/^the run would stop (at line [0-9]+|before line 1): ([A-Za-z]+): /\2|/' <<<"$text"
}

# The checker's last click point "X Y" (where the pointer would stay).
check_last_point() {
  wine_run "${TUNZO%/*}/TunzoCheck.exe" --json | jq -r '[.steps[] | select(.role == "click" and .failed == false)] | last | "\(.lands.x) \(.lands.y)"'
}

# The run's verdict, in the same form.
run_verdict() {
  wine_run "$TUNZO" /O &
  local tunzo=$! status
  while kill -0 $tunzo 2>/dev/null; do
    if wine_run "$HELPERS/error_box.exe" "Application Error" box.txt 500 >box.info 2>/dev/null; then
      wait $tunzo
      printf '%s|%s\n' "$(head -n1 box.txt | sed -E 's/^Exception ([A-Za-z]+) in .*/\1/')" "$(sed -n 2p box.txt | tr -d '\r')"
      return
    fi
  done
  wait $tunzo
  status=$?
  [ $status -eq 0 ] && echo complete || echo "exit $status"
}

case_checker_verdicts_and_points_match_the_run() {
  local name script n=0
  while IFS='|' read -r name script; do
    n=$((n + 1))
    printf -- "$script" >TUNZO2.CFG
    place_pointer 1 1
    local checked last run
    checked=$(check_verdict)
    last=$(check_last_point)
    expect_eq "$(pointer_location)" "1 1" "$name: the checker moved the pointer"
    run=$(run_verdict)
    expect_eq "$checked" "$run" "$name: verdict"
    [ "$last" == "null null" ] || expect_eq "$(pointer_location)" "$last" "$name: last click point"
    echo "ok: $name"
  done <<'TABLE'
complete, CR LF|0\r\n\r\n\r\n0\r\n1\r\n2\r\n0\r\n3\r\n4\r\n0\r\n\r\n0\r\n5\r\n6\r\n0\r\n-7\r\n$10\r\n
empty file|
bad Y named|0\n\n\n0\nbadX\nbadY\n
16 lines|0\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n
CR-only line ends|0\r\r\r0\rx\r
Ctrl-Z and byte 0 cut lines|0\032junk\n\n\n0\000x\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n2000\n5\n
number forms|+0\n\n\n$0\n  10\n0x1F\n-0\n0X1f\n$a\n0000\n\nx0\n$7FFFFFFF\n-2147483648\n$FFFFFFFF\n-$FFFFFFFF\n0777\n
out of range|0\n\n\n0\n1\n2147483648\n
TABLE
  [ $n -eq 8 ] || fail "only $n cases ran"
}

case_checker_never_acts() {
  mkdir sub
  write_script 60000 "" "cmd /c echo started> started.txt" 0 10 20 0 30 40 0 "$(windows_path "$PWD/sub")\\nothing.exe" 0 50 60 0 70 80
  place_pointer 3 4
  wine_run "${TUNZO%/*}/TunzoCheck.exe" >plan.txt
  local status=$?
  expect_eq "$status" 0 "exit code"
  expect_eq "$(pointer_location)" "3 4" "pointer (must not move)"
  # A program it had started would still run, or have left its file.
  [ ! -e started.txt ] && [ -z "$(processes_of_case_matching 'cmd(\.exe)? ')" ] || fail "the checker started a program"
  grep -q '^3 .*starts C:\\windows\\system32\\cmd.exe (found)' <(tr -d '\r' <plan.txt) || fail "plan line 3: $(grep '^3 ' plan.txt)"
  grep -q '^warning: line 11: the program .*nothing.exe" cannot start (The specified file was not found)' <(tr -d '\r' <plan.txt) ||
    fail "no warning for line 11"
  grep -q '^summary: 1 min 0 s of scripted waits, 2 launches, 4 clicks' <(tr -d '\r' <plan.txt) || fail "summary: $(grep summary plan.txt)"
}

# The "could not start" lines the checker foresees, as the run prints them
# (the checker quotes the program exactly, a \ or " inside it escaped; the
# run's line shows it as it is).
check_start_lines() {
  wine_run "${TUNZO%/*}/TunzoCheck.exe" | tr -d '\r' | perl -ne '
    next unless /^warning: line (\d+): the program "((?:[^"\\]|\\.)*)"((?:\.\.\. \(\d+ bytes\))?) cannot start \((.*)\); the run passes over it/;
    my ($line, $program, $cut, $reason) = ($1, $2, $3, $4);
    $program =~ s/\\(["\\])/$1/g;
    print "tunzo: line $line: could not start \"$program$cut\": $reason\n";'
}

case_checker_foresees_launches_that_cannot_start_and_the_command_line() {
  printf 'not a program' >notexe.exe
  printf '@echo off\r\n' >run.bat
  mkdir folder
  cp "$HELPERS/command_line_recorder.exe" .
  export COMMAND_LINE_LOG
  COMMAND_LINE_LOG=$(windows_path "$PWD/command_line.txt")
  local recorder here many n=0 name line3 line11
  recorder=$(windows_path "$PWD/command_line_recorder.exe")
  here=$(windows_path "$PWD")
  # 20 000 names for WinExec to try, in a line longer than Windows holds.
  many=$(printf 'a %.0s' $(seq 20000))
  while IFS='|' read -r name line3 line11; do
    n=$((n + 1))
    write_script 0 "" "$line3" 0 1 1 0 1 1 0 "$line11" 0 1 1 0 1 1
    rm -f command_line.txt
    local checked shown run
    checked=$(check_start_lines)
    shown=$(wine_run "${TUNZO%/*}/TunzoCheck.exe" --json | jq -r '.steps[2].program.command_line // ""')
    wine_run "$TUNZO" /O 2>stderr.txt
    expect_eq "$?" 0 "$name: exit code"
    run=$(tr -d '\r' <stderr.txt)
    expect_eq "$run" "$checked" "$name: the lines for launches that cannot start"
    if [[ "$line3" == *command_line_recorder* ]]; then
      wait_for_file command_line.txt || fail "$name: the recorder did not start"
      expect_eq "$(cat command_line.txt)" "$shown" "$name: the command line the program received"
    fi
    echo "ok: $name"
  done <<TABLE
missing, and not a program|nosuch.exe --x|$here\\notexe.exe
a batch file starts, a folder does not|run.bat|$here\\folder
blanks only, and a quoted name that leads nowhere|   |"nosuch x.exe" y
quotes and backslashes reach the program as written|$recorder a "b c" \\"d  e\\|
a quoted path with a blank before its name|"$recorder"  x "" y|
a line longer than a command line can be|${many}x|
TABLE
  [ $n -eq 6 ] || fail "only $n cases ran"
}

# Device names on launch lines and as the script: named, never opened (a
# read of the console or a port can wait for ever), and the plan goes on.
case_checker_names_devices_without_opening_them() {
  local here
  here=$(windows_path "$PWD")
  write_script 0 "" "con.txt --x" 0 1 1 0 1 1 0 "$here\\COM1" 0 1 1 0 1 1
  timeout 30 "$WINE" "${TUNZO%/*}/TunzoCheck.exe" >plan.txt </dev/null
  local status=$?
  expect_eq "$status" 0 "exit code (124: the checker waited on a device)"
  local warnings
  warnings=$(tr -d '\r' <plan.txt | grep '^warning: line')
  grep -qF "warning: line 3: the program \"con.txt --x\" cannot start ($here\\con.txt is a device (not opened))" <<<"$warnings" ||
    fail "line 3: $warnings"
  # WinExec looks for COM1.exe: a device all the same.
  # In quotes the path is shown exactly, each backslash doubled; the reason is plain text.
  grep -qF "warning: line 11: the program \"${here//\\/\\\\}\\\\COM1\" cannot start ($here\\COM1.exe is a device (not opened))" <<<"$warnings" ||
    fail "line 11: $warnings"
  timeout 30 "$WINE" "${TUNZO%/*}/TunzoCheck.exe" "$here\\con.txt" >device-plan.txt </dev/null
  expect_eq "$?" 1 "exit code for a device as the script"
  expect_eq "$(tr -d '\r' <device-plan.txt | grep '^verdict:')" \
    "verdict: the run would stop before line 1: EInOutError: File access denied." "a device as the script"
}

# The point finder, redirected to a file: plain lines, one for each move
# (CR LF ends them; no CR alone, no ESC), and Ctrl-C ends it with exit code
# 0, round after round. (Wine hands its mouse hook only the input of its own
# windows, so the moves are made through Wine.)
case_point_finder_writes_plain_lines_when_redirected() {
  local round finder status rounds=5 emulated=no
  # The 32-bit build runs under qemu's user-mode emulator here, which does
  # not always hand Wine the Ctrl-C signal on: one round there, and a finder
  # the signal did not reach is ended and named, not waited for.
  file -b "${TUNZO%/*}/TunzoCheck.exe" | grep -q '^PE32+' || { rounds=1 emulated=yes; }
  for round in $(seq $rounds); do
    rm -f where.txt
    "$WINE" "${TUNZO%/*}/TunzoCheck.exe" --where --clicks >where.txt 2>where-errors.txt &
    finder=$!
    for _ in $(seq 400); do grep -q 'Ctrl-C ends' where.txt 2>/dev/null && break; sleep 0.05; done
    grep -q 'Ctrl-C ends' where.txt || { kill -KILL "$finder" 2>/dev/null; fail "round $round: the point finder did not start: $(cat where-errors.txt)"; }
    place_pointer 500 200
    for _ in $(seq 400); do grep -q 'screen (500, 200)' where.txt && break; sleep 0.05; done
    place_pointer 600 300
    for _ in $(seq 400); do grep -q 'screen (600, 300)' where.txt && break; sleep 0.05; done
    kill -INT "$finder"
    status=0
    for _ in $(seq 600); do kill -0 "$finder" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$finder" 2>/dev/null; then
      kill -KILL "$finder" 2>/dev/null
      wait "$finder" 2>/dev/null
      [ $emulated == yes ] || fail "round $round: Ctrl-C did not end the point finder within 30 s"
      echo "note: under the emulator Ctrl-C did not reach the point finder within 30 s; it was ended"
    else
      wait "$finder" || status=$?
      expect_eq "$status" 0 "round $round: exit code after Ctrl-C ($(tr -d '\r' <where-errors.txt | paste -sd' '))"
      expect_eq "$(cat where-errors.txt)" "" "round $round: standard error"
    fi
    grep -qx $'pointer: client (63, 13), screen (500, 200)\r' where.txt || fail "round $round: $(od -c where.txt | head)"
    grep -qx $'pointer: client (163, 113), screen (600, 300)\r' where.txt || fail "round $round: no line for the second move"
    expect_eq "$(tr -cd '\033' <where.txt | wc -c)" 0 "round $round: ESC bytes"
    expect_eq "$(grep -c $'\r.' where.txt)" 0 "round $round: lines with a CR inside"
    echo "ok: round $round"
  done
}
