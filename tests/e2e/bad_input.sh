#!/usr/bin/env bash
# Bad input on the real binary, one row of the table per case: every row's
# script (or folder, lock, or meddling during the run) gives exactly its
# documented result: the "Application Error" box with its message and exit
# code 1 once the box is closed, or a silent pass and the run going on to
# exit code 0. Never a crash, a hang, or memory that grows with a line.
#
# Each row names a case (CTest runs each alone, e2e.bad_input.CASE); setup_<case> prepares an empty folder, during_<case>
# (if defined) meddles while the run goes on, and check_<case> (if defined)
# looks at what the run did, from outside: the click recorder, the pointer,
# files written by started programs, the peak memory.
source "$(dirname "$0")/lib.sh"
start_xvfb

ORIGIN_X=434 ORIGIN_Y=165  # the hidden window's client origin, with no window manager
SCREEN_W=1280 SCREEN_H=1024
HUGE=$((200 * 1000 * 1000))

# A run's 17 lines: no waits, no launches, four clicks at the given points.
clicks_script() {  # clicks_script X1 Y1 X2 Y2 X3 Y3 X4 Y4
  write_script TUNZO2.CFG 0 "" "" 0 "$1" "$2" 0 "$3" "$4" 0 "" 0 "$5" "$6" 0 "$7" "$8"
}

# Starts the click recorder for four clicks and waits until it receives them.
start_recorder() {
  start_click_recorder "$PWD/clicks.log" 4 || fail "$CASE: click recorder not ready"
}

recorded_clicks() {  # "X Y" of each press, separated by ";"
  wait_lines clicks.log '^up' 4 || true
  awk '/^down/ {print $2, $3}' clicks.log | paste -sd';'
}

# Waits until the run has the script file open and sleeps in its first wait
# (the kernel's timer sleep, as /proc says).
in_first_wait() {
  ls -l "/proc/$RUN_PID/fd" | grep -q 'TUNZO2.CFG' && grep -q nanosleep "/proc/$RUN_PID/wchan"
}
wait_until_script_open() {
  wait_until 30 in_first_wait || fail "$CASE: the run never opened its script and waited"
}

# --- the cases -------------------------------------------------------------

# A 200 MB delay line: parsed as it streams by, the error names its start.
setup_huge_number_line() { { head -c "$HUGE" /dev/zero | tr '\0' '7'; printf '\r\n'; } >TUNZO2.CFG; }
check_huge_number_line() {
  # First the line that says where and what: short, yet with the number's
  # start and the message's end. Then the box's 1023 characters, printed
  # with LF line ends (one fewer than CR LF) and the cut line ended (one
  # more), then the line that says where.
  local headline bytes
  headline=$(sed -n 1p "$WORK/stderr")
  expect_eq "$CASE: first, where and what, in few characters" "yes yes yes" \
    "$([[ "$headline" == "tunzo: $PWD/TUNZO2.CFG line 1 (the first delay): '7777"* ]] && echo yes) $(
      [[ "$headline" == *"7777' is not a valid integer value" ]] && echo yes) $(
      [ ${#headline} -le 400 ] && echo yes)"
  bytes=$(sed -n 2,3p "$WORK/stderr" | wc -c)
  expect_eq "$CASE: the report is cut after 1023 characters" 1023 "$bytes"
  expect_eq "$CASE: then where" "tunzo: in $PWD/TUNZO2.CFG, line 1 (the first delay)" "$(sed -n 4p "$WORK/stderr")"
  expect_eq "$CASE: four lines" 4 "$(wc -l <"$WORK/stderr")"
  # Whatever else was written shows, with the run of 7s squeezed to one.
  [ "$bytes" -eq 1023 ] || tr -s 7 <"$WORK/stderr" >&2
  expect_eq "$CASE: peak memory far below the line's size" yes \
    "$([ "${PEAK_KB:-0}" -lt $((HUGE / 1024 / 2)) ] && echo yes || echo "no: ${PEAK_KB:-?} kB")"
  echo "info: $CASE: peak resident memory ${PEAK_KB:-?} kB"
}

# Three lines of 100 MB that are fine: blanks before a delay, a title, and
# a command line longer than any system starts (passed over). Line 4 stops
# the run so that its peak memory can be read.
setup_huge_lines_pass() {
  local half=$((HUGE / 2))
  {
    head -c "$half" /dev/zero | tr '\0' ' '; printf '0\r\n'
    head -c "$half" /dev/zero | tr '\0' 'T'; printf '\r\n'
    printf '%s/' "$PWD"; head -c "$half" /dev/zero | tr '\0' 'a'; printf '\r\n'
    printf 'line4\r\n'
  } >TUNZO2.CFG
}
check_huge_lines_pass() {
  expect_eq "$CASE: peak memory below any one line's size" yes \
    "$([ "${PEAK_KB:-0}" -lt $((HUGE / 2 / 1024)) ] && echo yes || echo "no: ${PEAK_KB:-?} kB")"
  echo "info: $CASE: peak resident memory ${PEAK_KB:-?} kB"
}

# A byte 0 ends a number's text: "0<NUL>junk" waits 0 ms, "12<NUL>x" is 12.
setup_nul_ends_number() {
  printf '0\0junk\r\n\r\n\r\n0\r\n12\0x\r\n34\0\r\n0\r\n12\r\n34\r\n0\r\n\r\n0\r\n12\r\n34\r\n0\r\n12\r\n34\0 9\r\n' >TUNZO2.CFG
}
check_nul_ends_number() { expect_eq "$CASE: pointer on the last point" "$((ORIGIN_X + 12)) $((ORIGIN_Y + 34))" "$(pointer_location)"; }

# ... and the error names the text only up to its byte 0.
setup_nul_in_bad_number() { printf '1 \0 2\r\n' >TUNZO2.CFG; }

# Binary garbage: the program file itself. Its first line's text ends at
# the first byte 0 of the ELF header, a few bytes in; the printed copy shows
# its control bytes escaped.
setup_binary_garbage() { cp "$TUNZO" TUNZO2.CFG; }
# The text as the printed copy shows it: ASCII control bytes as \xNN.
printable() {
  local LC_ALL=C text=$1 i c out=""
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    if [[ "$c" == [[:cntrl:]] ]]; then out+=$(printf '\\x%02X' "'$c"); else out+=$c; fi
  done
  printf '%s' "$out"
}
ELF_TEXT=$(printable "$(head -c 64 "$TUNZO" | tr '\0' '\n' | head -n1)")

setup_only_carriage_returns() { head -c 4096 /dev/zero | tr '\0' '\r' >TUNZO2.CFG; }

setup_folder_as_script() { mkdir TUNZO2.CFG; }

# A named pipe that nobody writes to reads as an empty file instead of
# blocking the open for ever; a device that never ends a line is refused.
setup_fifo_without_writer() { mkfifo TUNZO2.CFG; }
setup_endless_device() { ln -s /dev/zero TUNZO2.CFG; }

# Unreadable: as root every file is readable, so the run drops to nobody.
setup_unreadable_file() {
  write_script TUNZO2.CFG 0
  chmod 000 TUNZO2.CFG
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$WORK" "$PWD"
    RUN_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
}

# Deleted during the first wait: the open file still reads whole.
setup_deleted_during_wait() { clicks_script 1 2 3 4 5 6 7 8 && sed -i '1s/^0/1000/' TUNZO2.CFG; }
during_deleted_during_wait() { wait_until_script_open && rm TUNZO2.CFG; }
check_deleted_during_wait() { expect_eq "$CASE: run went on to the last point" "$((ORIGIN_X + 7)) $((ORIGIN_Y + 8))" "$(pointer_location)"; }

# Truncated during the first wait. Linux cannot refuse the truncation to a
# writer that ignores locks, as Windows does; the run reads on from what it
# has already read (the first 64 KiB): a small script runs whole ...
setup_truncated_during_wait() { setup_deleted_during_wait; }
during_truncated_during_wait() { wait_until_script_open && truncate -s 0 TUNZO2.CFG; }
check_truncated_during_wait() { check_deleted_during_wait; }

# ... and a larger one ends where it was cut: the lines after it read as
# empty, so line 4 names the empty text. No click was made.
setup_truncated_past_first_read() {
  write_script TUNZO2.CFG 1000 "$(head -c 100000 /dev/zero | tr '\0' 'T')" "" 0 1 2
  xdotool mousemove 3 4
}
during_truncated_past_first_read() { during_truncated_during_wait; }
check_truncated_past_first_read() { expect_eq "$CASE: pointer not moved" "3 4" "$(pointer_location)"; }

setup_exclusively_locked() {
  write_script TUNZO2.CFG 0
  (exec 9<TUNZO2.CFG && flock -x 9 && exec sleep 60) &
  wait_until 30 eval '! flock -n -s TUNZO2.CFG true' || fail "$CASE: the lock was never taken"
}

# A missing program is passed over, with one line on standard error; the
# second launch runs in the unchanged current directory (its line holds no
# "/", so no folder is entered).
setup_missing_program() {
  write_script TUNZO2.CFG 0 "" "/no/such/folder/program --flag" 0 0 0 0 0 0 0 'sh -c "pwd > cwd.txt"' 0 0 0 0 0 0
}
stderr_missing_program() { echo 'tunzo: line 3: could not start "/no/such/folder/program": No such file or directory'; }
check_missing_program() {
  wait_until 30 test -s cwd.txt || true
  expect_eq "$CASE: the run went on to the second launch, directory unchanged" "$PWD" "$(cat cwd.txt 2>/dev/null)"
}

# A quote left open runs to the end of the line: one argument.
setup_unbalanced_quotes() {
  write_script TUNZO2.CFG 0 "" 'sh -c "pwd > quoted.txt' 0 0 0 0 0 0 0 "" 0 0 0 0 0 0
}
check_unbalanced_quotes() {
  wait_until 30 test -s quoted.txt || true
  expect_eq "$CASE: the program started with the open quote's text" "$PWD" "$(cat quoted.txt 2>/dev/null)"
}

# Far outside the screen in every direction: the pointer stops at the edge.
setup_far_outside_screen() {
  clicks_script -100000 -100000 100000 -100000 -100000 100000 100000 100000
  start_recorder
}
check_far_outside_screen() {
  expect_eq "$CASE: clicks at the screen's corners" \
    "0 0;$((SCREEN_W - 1)) 0;0 $((SCREEN_H - 1));$((SCREEN_W - 1)) $((SCREEN_H - 1))" "$(recorded_clicks)"
}

# int32 extremes: the client origin is added with 32-bit wrap-around, then
# the pointer stops at the screen's edge. 2147483213 + 434 is 2147483647
# exactly; $7FFFFFFF + 434 wraps to a large negative X.
setup_int32_extremes() {
  clicks_script 2147483213 2147483482 '$7FFFFFFF' 0 -2147483648 2147483647 0 '-$80000000'
  start_recorder
}
check_int32_extremes() {
  expect_eq "$CASE: clicks after wrap-around and the screen's edge" \
    "$((SCREEN_W - 1)) $((SCREEN_H - 1));0 $ORIGIN_Y;0 0;$ORIGIN_X 0" "$(recorded_clicks)"
}

# --- the runner ------------------------------------------------------------

# Runs "tunzo /O" in the case's folder and checks exit code, box and report
# (MESSAGE: the report's message line, exactly).
run_case() {  # run_case CASE EXIT [MESSAGE]
  CASE=$1
  local want_exit=$2 want_message=${3:-}
  mkdir -p "$WORK/$CASE"
  cd "$WORK/$CASE"
  RUN_AS=()
  PEAK_KB=""
  "setup_$CASE"

  "${RUN_AS[@]}" "$TUNZO" /O 2>"$WORK/stderr" &
  RUN_PID=$!
  if declare -F "during_$CASE" >/dev/null; then "during_$CASE"; fi

  # Either the process ends or its box appears; neither within a minute is a hang.
  local box="" deadline=$((SECONDS + 60))
  while kill -0 "$RUN_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    box=$(xdotool search --onlyvisible --name '^Application Error$' 2>/dev/null | head -n1 || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -n "$box" ]; then
    PEAK_KB=$(awk '/^VmHWM:/ {print $2}' "/proc/$RUN_PID/status")
    press_enter_in "$box"
  elif kill -0 "$RUN_PID" 2>/dev/null; then
    fail "$CASE: neither ended nor reported within 60 s"
    kill -9 "$RUN_PID"
  fi
  local status=0
  wait "$RUN_PID" || status=$?
  expect_eq "$CASE: exit code" "$want_exit" "$status"

  if [ "$want_exit" -eq 1 ]; then
    local message
    message=$(sed -n 3p "$WORK/stderr" | tr -d '\r')
    if [[ -n "$box" && "$message" == "$want_message" ]]; then
      echo "ok: $CASE: box with [${message:0:60}]"
    else
      fail "$CASE: expected a box with [$want_message], got box [$box] message [${message:0:200}]"
    fi
  else
    expect_eq "$CASE: no box" "" "$box"
    # Nothing on standard error, unless the case says what.
    local expected_stderr=""
    if declare -F "stderr_$CASE" >/dev/null; then expected_stderr=$("stderr_$CASE"); fi
    expect_eq "$CASE: standard error" "$expected_stderr" "$(head -c 300 "$WORK/stderr")"
  fi
  if declare -F "check_$CASE" >/dev/null; then "check_$CASE"; fi
  cd "$WORK"
}

not_integer() { echo "'$1' is not a valid integer value."; }

# One case per row: its exit code and the message line of its report.
# The message is cut: 1023 characters less the 54 of line 1's start.
case_huge_number_line() { run_case huge_number_line                      1 "'$(printf '7%.0s' $(seq 968))"; }
case_huge_lines_pass() { run_case huge_lines_pass                        1 "$(not_integer line4)"; }
case_nul_ends_number() { run_case nul_ends_number                        0; }
case_nul_in_bad_number() { run_case nul_in_bad_number                    1 "$(not_integer '1 ')"; }
case_binary_garbage() { run_case binary_garbage                          1 "$(not_integer "$ELF_TEXT")"; }
case_only_carriage_returns() { run_case only_carriage_returns            1 "$(not_integer '')"; }
case_folder_as_script() { run_case folder_as_script                      1 "File access denied."; }
case_fifo_without_writer() { run_case fifo_without_writer                1 "$(not_integer '')"; }
case_endless_device() { run_case endless_device                          1 "File access denied."; }
case_unreadable_file() { run_case unreadable_file                        1 "File access denied."; }
case_deleted_during_wait() { run_case deleted_during_wait                0; }
case_truncated_during_wait() { run_case truncated_during_wait            0; }
case_truncated_past_first_read() { run_case truncated_past_first_read    1 "$(not_integer '')"; }
case_exclusively_locked() { run_case exclusively_locked                  1 "I/O error 32."; }
case_missing_program() { run_case missing_program                        0; }
case_unbalanced_quotes() { run_case unbalanced_quotes                    0; }
case_far_outside_screen() { run_case far_outside_screen                  0; }
case_int32_extremes() { run_case int32_extremes                          0; }
run_cases "$@"
