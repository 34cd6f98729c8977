#!/usr/bin/env bash
# Errors stop the unattended run at their step: the "Application Error" box
# shows the report, the same text goes to stderr, and the exit code is 1
# once the box is closed. Steps before the error stay done.
source "$(dirname "$0")/lib.sh"
start_xvfb

# run_failing NAME EXPECTED_HEADLINE EXPECTED_MESSAGE_LINE EXPECTED_CONTEXT_LINE:
# runs tunzo /O in $WORK/case, checks the box, stderr and the exit code.
# Standard error holds the line that says where and what, the box's two
# lines, ended with LF, then the line that says where in full.
run_failing() {
  local name=$1
  timeout 60 "$TUNZO" /O 2>"$WORK/stderr" &
  local pid=$!
  local box
  if ! box=$(wait_window '^Application Error$'); then
    fail "$name: no Application Error box"
    kill "$pid" 2>/dev/null || true
    return
  fi
  expect_eq "$name: box still open, process still waiting" "yes" "$(kill -0 "$pid" 2>/dev/null && echo yes)"
  press_enter_in "$box"
  local status=0
  wait "$pid" || status=$?
  expect_eq "$name: exit code" 1 "$status"
  check_printed_report "$@"
}

# check_printed_report NAME HEADLINE MESSAGE CONTEXT: the report on $WORK/stderr.
check_printed_report() {
  local name=$1 header
  expect_eq "$name: first, where and what" "$2" "$(sed -n 1p "$WORK/stderr")"
  header=$(sed -n 2p "$WORK/stderr")
  if [[ "$header" =~ ^Exception\ E(InOut|Convert)Error\ in\ module\ tunzo\ at\ [0-9A-F]{8}\.$ ]]; then
    echo "ok: $name: report header"
  else
    fail "$name: report header [$header]"
  fi
  expect_eq "$name: message" "$3" "$(sed -n 3p "$WORK/stderr")"
  expect_eq "$name: where" "$4" "$(sed -n 4p "$WORK/stderr")"
  expect_eq "$name: four lines, no carriage return" "4 0" \
    "$(wc -l <"$WORK/stderr") $(tr -cd '\r' <"$WORK/stderr" | wc -c)"
}

mkdir -p "$WORK/case"
cd "$WORK/case"

# No script file: nothing happens but the box. The printed copy names the
# folder the file was looked for in.
case_no_script_file() {
  xdotool mousemove 7 9
  run_failing "no script file" "tunzo: $WORK/case/TUNZO2.CFG: File not found" "File not found." "tunzo: looked for TUNZO2.CFG in $WORK/case, the current directory"
  expect_eq "no script file: pointer not moved" "7 9" "$(pointer_location)"
}

# A bad point: Y is converted first, and the move before it stays made. The
# launch has moved the current directory to /bin/ since: the printed copy
# still names the file the run read.
case_bad_x_and_y() {
  write_script TUNZO2.CFG 0 "" /bin/true 0 1 2 0 badX badY
  run_failing "bad X and Y" \
    "tunzo: $WORK/case/TUNZO2.CFG line 9 (Y of the second click): 'badY' is not a valid integer value" \
    "'badY' is not a valid integer value." \
    "tunzo: in $WORK/case/TUNZO2.CFG, line 9 (Y of the second click)"
  expect_eq "bad X and Y: first click stayed made" "435 167" "$(pointer_location)"
}

# Only X bad: the line of X. The script's own control bytes are escaped in
# the printed copy (the box shows the text as it is).
case_bad_x() {
  write_script TUNZO2.CFG 0 "" "" 0 $'\e[2Jx' 5
  run_failing "bad X" \
    "tunzo: $WORK/case/TUNZO2.CFG line 5 (X of the first click): '\\x1B[2Jx' is not a valid integer value" \
    "'\\x1B[2Jx' is not a valid integer value." \
    "tunzo: in $WORK/case/TUNZO2.CFG, line 5 (X of the first click)"
}

# Another program holds the file under an exclusive lock: the sharing violation.
case_file_locked() {
  write_script TUNZO2.CFG 0
  ( exec 9<TUNZO2.CFG; flock -x 9; exec sleep 30 ) >/dev/null 2>&1 &
  locker=$!
  wait_until 30 eval '! flock -n -s TUNZO2.CFG true' || fail "the lock was never taken"
  run_failing "file locked for writing" "tunzo: $WORK/case/TUNZO2.CFG: I/O error 32" "I/O error 32." "tunzo: while opening $WORK/case/TUNZO2.CFG"
  kill "$locker" 2>/dev/null || true
}

# A folder where the file should be.
case_folder_as_script() {
  rm -f TUNZO2.CFG && mkdir TUNZO2.CFG
  run_failing "folder in place of the file" "tunzo: $WORK/case/TUNZO2.CFG: File access denied" "File access denied." \
    "tunzo: while opening $WORK/case/TUNZO2.CFG"
  rmdir TUNZO2.CFG
}

# TUNZO_NO_BOX=1, as a scheduler sets it: no box, exit code 1 at once, the
# report printed. (A box would hold the run until the timeout's 124.)
case_no_box() {
  write_script TUNZO2.CFG 0 "" "" 0 1 oops
  status=0
  TUNZO_NO_BOX=1 timeout 20 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
  expect_eq "TUNZO_NO_BOX=1: exit code" 1 "$status"
  check_printed_report "TUNZO_NO_BOX=1" \
    "tunzo: $WORK/case/TUNZO2.CFG line 6 (Y of the first click): 'oops' is not a valid integer value" \
    "'oops' is not a valid integer value." \
    "tunzo: in $WORK/case/TUNZO2.CFG, line 6 (Y of the first click)"
  expect_eq "TUNZO_NO_BOX=1: no box left behind" "" "$(xdotool search --name '^Application Error$' 2>/dev/null || true)"
}

# A standard error whose reader has gone (a pipe with its read end closed):
# the report's write fails, and neither ends the run nor keeps the box from
# showing; the exit code stays 1. A program the run starts still gets the
# default handling of SIGPIPE (bit 13 of its ignored signals clear).
case_broken_stderr() {
  write_script TUNZO2.CFG 0 "" 'sh -c "grep ^SigIgn: /proc/$$/status >sigign.txt"' 0 1 oops
  mkfifo "$WORK/pipe"
  exec {pipe_reader}<>"$WORK/pipe" {pipe_writer}>"$WORK/pipe"
  exec {pipe_reader}<&-
  timeout 60 "$TUNZO" /O 2>&$pipe_writer &
  pid=$!
  exec {pipe_writer}>&-
  if box=$(wait_window '^Application Error$'); then
    echo "ok: broken stderr: the box is shown"
    press_enter_in "$box"
  else
    fail "broken stderr: no box"
  fi
  status=0
  wait "$pid" || status=$?
  expect_eq "broken stderr: exit code" 1 "$status"
  wait_until 30 test -s sigign.txt || true
  ignored=$(awk '{print $2}' sigign.txt 2>/dev/null)
  expect_eq "broken stderr: the started program does not ignore SIGPIPE" "0 (mask $ignored)" \
    "$(( ${ignored:+0x$ignored} & (1 << 12) )) (mask $ignored)"
  rm -f sigign.txt
}

# No X display at all: a clear word on stderr, exit code 1, nothing else.
case_no_display() {
  status=0
  env -u DISPLAY "$TUNZO" /O 2>"$WORK/stderr" || status=$?
  expect_eq "no display: exit code" 1 "$status"
  grep -q "cannot open the X display" "$WORK/stderr" && echo "ok: no display: said so" || fail "no display: stderr [$(cat "$WORK/stderr")]"
  if grep -q "Wayland" "$WORK/stderr"; then fail "no display: Wayland named outside a Wayland session"; fi
}

# A Wayland session without XWayland, in both modes: the message names what
# is missing and what to do. DISPLAY set (even when Wayland is too) keeps
# the plain message, since then it is the named X server that failed.
case_wayland_without_x() {
  for mode in /O ""; do
    status=0
    env -u DISPLAY WAYLAND_DISPLAY=wayland-0 timeout 10 "$TUNZO" $mode 2>"$WORK/stderr" || status=$?
    expect_eq "Wayland without X [$mode]: exit code" 1 "$status"
    grep -q "Wayland session (WAYLAND_DISPLAY=wayland-0)" "$WORK/stderr" && grep -q "XWayland" "$WORK/stderr" &&
      grep -q "set DISPLAY" "$WORK/stderr" && echo "ok: Wayland without X [$mode]: said what to do" ||
      fail "Wayland without X [$mode]: stderr [$(cat "$WORK/stderr")]"
  done
  status=0
  DISPLAY=:65000 WAYLAND_DISPLAY=wayland-0 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
  expect_eq "unreachable DISPLAY under Wayland: exit code" 1 "$status"
  expect_eq "unreachable DISPLAY under Wayland: the plain message" \
    'tunzo: cannot open the X display ":65000"; set DISPLAY to a running X server.' "$(cat "$WORK/stderr")"
}

run_cases "$@"
