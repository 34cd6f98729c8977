#!/usr/bin/env bash
# How launches behave on Linux: quoted program paths, a folder that cannot be
# entered, programs that end during a wait (no zombie, and the wait still
# lasts its whole delay), and programs that cannot start: passed over with
# the exit code unchanged, each named in one line on standard error.
source "$(dirname "$0")/lib.sh"
start_xvfb
mkdir -p "$WORK/run" "$WORK/my tools"
printf '#!/bin/sh\npwd > "$1"\n' >"$WORK/my tools/write cwd"
chmod +x "$WORK/my tools/write cwd"
cd "$WORK/run"

# A file where a folder could be, and a folder: launches of both cases below.
mkdir -p "$WORK/d1" "$WORK/d2"
printf '#!/bin/sh\n' >"$WORK/d1/true"  # a file, not a folder

# Programs that cannot start, for the table of cases below.
printf 'echo no interpreter line\n' >"$WORK/no-shebang" && chmod +x "$WORK/no-shebang"
printf '#!/bin/sh\n' >"$WORK/not-executable"
printf '#!/no/such/shell\n' >"$WORK/lost-interpreter" && chmod +x "$WORK/lost-interpreter"
ESC=$'\e' BEL=$'\a'
unstartable() {  # unstartable NAME LINE3 EXPECTED_STDERR_LINE
  local name=$1 launch=$2 expected=$3 status=0
  rm -f "$WORK/second.txt"
  cd "$WORK/run"
  write_script TUNZO2.CFG 0 "" "$launch" 0 0 0 0 0 0 0 "\"$WORK/my tools/write cwd\" \"$WORK/second.txt\"" 0 0 0 0 0 0
  timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
  expect_eq "$name: exit code" 0 "$status"
  expect_eq "$name: standard error" "$expected" "$(cat "$WORK/stderr")"
  wait_until 30 test -s "$WORK/second.txt" || true
  expect_eq "$name: the run went on to the second launch" yes "$([ -s "$WORK/second.txt" ] && echo yes)"
}

# Line 3 starts a program (found on PATH: the directory stays) that leaves a
# mark and ends at once; line 4 waits 1.5 s, meanwhile the test looks for
# zombies once the program has ended. Line 11 quotes a path with blanks: its folder
# begins with the quote, cannot be entered, and the program still starts in
# the unchanged directory.
case_ended_program_reaped() {
  mkdir -p "$WORK/bin"
  printf '#!/bin/sh\ntouch "%s/ended"\n' "$WORK" >"$WORK/bin/end-at-once" && chmod +x "$WORK/bin/end-at-once"
  write_script TUNZO2.CFG \
    0 "" "end-at-once" 1500 0 0 0 0 0 0 \
    "\"$WORK/my tools/write cwd\" \"cwd file.txt\"" 300 0 0 0 0 0

  start=$(date +%s%N)
  PATH="$WORK/bin:$PATH" timeout 60 "$TUNZO" /O 2>"$WORK/stderr" &
  pid=$!
  wait_until 30 test -e "$WORK/ended" || fail "the program of line 3 never ran"
  tunzo_pid=$(pgrep -P "$pid" | head -n1)  # $pid is the timeout wrapper
  # The program has left its mark; its process is gone, or a zombie if the
  # tool did not reap it.
  running_children() { ps -o stat= --ppid "$tunzo_pid" | grep -qv '^Z'; }
  wait_until 30 eval '! running_children' || fail "the program of line 3 never ended"
  zombies=$(ps -o stat= --ppid "$tunzo_pid" 2>/dev/null | grep -c '^Z' || true)
  expect_eq "a program that ended is not left a zombie" 0 "$zombies"
  status=0
  wait "$pid" || status=$?
  elapsed_ms=$((($(date +%s%N) - start) / 1000000))
  expect_eq "exit code" 0 "$status"
  expect_eq "the wait lasted its whole delay although a child ended during it" yes \
    "$([ "$elapsed_ms" -ge 1800 ] && echo yes || echo "no: ${elapsed_ms} ms")"
  wait_until 30 test -s "$WORK/run/cwd file.txt" || true
  expect_eq "quoted program started, in the unchanged directory" "$WORK/run" "$(cat "$WORK/run/cwd file.txt" 2>/dev/null)"

}

# The folder is read up to its first byte 0 after it was found over the whole
# line: "d1/true<0>/x/" tries the folder d1/true (a file: the directory stays),
# not d1/. A line too long to start still has its folder entered.
case_launch_folder_cut() {

  # directory_after_launch: performs a script whose line 3 is standard input,
  # and whose line 11 starts a program (its folder cannot be entered) that
  # writes the current directory; prints that directory.
  directory_after_launch() {
    rm -f "$WORK"/*/cwd-after.txt
    {
      printf '0\r\n\r\n'
      cat
      printf '\r\n'
      printf '0\r\n%.0s' 1 2 3 4 5 6 7
      printf '"%s/my tools/write cwd" cwd-after.txt\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n' "$WORK"
    } >TUNZO2.CFG
    timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || { echo "exit code $?"; return; }
    wait_until 30 compgen -G "$WORK/*/cwd-after.txt" >/dev/null || true
    dirname "$(compgen -G "$WORK/*/cwd-after.txt" || echo "none/none")"
  }
  expect_eq "folder cut at its byte 0 cannot be entered: the directory stays" "$WORK/run" \
    "$(printf '%s/d1/true\0/x/' "$WORK" | directory_after_launch)"
  expect_eq "the folder of a command line too long to start is entered" "$WORK/d2" \
    "$({ printf '%s/d2/' "$WORK"; head -c $((9 << 20)) /dev/zero | tr '\0' ' '; printf x; } |
      directory_after_launch)"
  cd "$WORK/run"

}

# The tool waits with the least timer slack, and gives the slack back
# afterwards: a program started after waits (line 11) gets the slack the tool
# was started with, as a program started by this test does.
case_timer_slack() {
  rm -f slack.txt
  write_script TUNZO2.CFG 1 "" "" 1 0 0 1 0 0 1 'sh -c "cat /proc/self/timerslack_ns > slack.txt"' 0 0 0 0 0 0
  status=0
  timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
  expect_eq "timer slack: exit code" 0 "$status"
  wait_until 30 test -s slack.txt || true
  expect_eq "a program started after waits keeps the timer slack the tool was given" \
    "$(cat /proc/self/timerslack_ns)" "$(cat slack.txt 2>/dev/null)"

}

# Programs that cannot be started are passed over and the run goes on, with
# its exit code unchanged; each is named in one line on standard error, the
# program's text escaped. The second launch still happens.
case_unstartable() {
  unstartable "missing program" "/no/such/program --x" \
    'tunzo: line 3: could not start "/no/such/program": No such file or directory'
  unstartable "missing on PATH" "no-such-program-either" \
    'tunzo: line 3: could not start "no-such-program-either": No such file or directory'
  unstartable "text file without #!" "$WORK/no-shebang" \
    "tunzo: line 3: could not start \"$WORK/no-shebang\": Exec format error"
  unstartable "no execute permission" "$WORK/not-executable" \
    "tunzo: line 3: could not start \"$WORK/not-executable\": Permission denied"
  unstartable "a folder" "$WORK/d1" \
    "tunzo: line 3: could not start \"$WORK/d1\": Permission denied"
  unstartable "interpreter missing" "$WORK/lost-interpreter" \
    "tunzo: line 3: could not start \"$WORK/lost-interpreter\": No such file or directory"
  unstartable "control bytes in the program's name" "\"/no/${ESC}]0;OWNED${BEL}${ESC}[2J\" x" \
    'tunzo: line 3: could not start "/no/\x1B]0;OWNED\x07\x1B[2J": No such file or directory'
}

# Line 11 names its own line; a launch of blanks only starts nothing and says nothing.
case_line_11() {
  cd "$WORK/run"
  write_script TUNZO2.CFG 0 "" "   " 0 0 0 0 0 0 0 "/no/such/second" 0 0 0 0 0 0
  status=0
  timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
  expect_eq "line 11: exit code" 0 "$status"
  expect_eq "line 11: standard error" 'tunzo: line 11: could not start "/no/such/second": No such file or directory' \
    "$(cat "$WORK/stderr")"
}

# Standard error closed from the start: the line has nowhere to go, and must
# not go into the display's connection; the run goes on to its last click.
case_stderr_closed() {
  write_script TUNZO2.CFG 0 "" "/no/such/program" 0 0 0 0 0 0 0 "" 0 0 0 0 3 4
  status=0
  timeout 20 "$TUNZO" /O 2>&- || status=$?
  expect_eq "standard error closed: exit code" 0 "$status"
  expect_eq "standard error closed: the last click's point" "437 169" "$(pointer_location)"
}

run_cases "$@"
