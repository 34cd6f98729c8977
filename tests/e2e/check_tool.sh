#!/usr/bin/env bash
# tunzo-check on a real X server, seen from outside: it never acts (the
# pointer stays, nothing starts or clicks, no folder is entered, no wait is
# waited), its point finder prints the client points that xdotool clicks
# without taking the clicks away, bad input gives the run's own messages
# with exit code 1 in bounded memory, hostile bytes in a script or a folder
# name never reach the terminal raw, an output it cannot write gives exit
# code 3, and bad usage gives exit code 2.
source "$(dirname "$0")/lib.sh"
: "${TUNZO_CHECK:?path of the tunzo-check binary}"
start_xvfb
ORIGIN_X=434 ORIGIN_Y=165  # no window manager: the designed corner, no frame

mkdir -p "$WORK/case/bin" "$WORK/case/other"
cd "$WORK/case"
printf '#!/bin/sh\ntouch "%s/started"\n' "$WORK" >bin/mark.sh
chmod +x bin/mark.sh

# --- It never acts.
case_never_acts() {
  write_script TUNZO2.CFG 600000 "" "$WORK/case/bin/mark.sh" 600000 10 20 0 30 40 0 "./mark.sh second" 0 50 60 0 2000 70
  start_click_recorder "$WORK/clicks.log" 1 || true
  recorder=$RECORDER_PID
  xdotool mousemove 7 9
  status=0
  # (A sanitizer build's leak check cannot work under ptrace, and runs a thread.)
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    timeout 20 strace -f -o "$WORK/strace.log" -e trace=chdir,fchdir,execve,fork,vfork,clone,clone3 \
    "$TUNZO_CHECK" >"$WORK/plan.txt" || status=$?
  expect_eq "never acts: exit code (would complete, 20 minutes of waits not waited)" 0 "$status"
  expect_eq "never acts: pointer not moved" "7 9" "$(pointer_location)"
  # strace followed every process it made: none ran to leave this file.
  expect_eq "never acts: no program started" no "$([ -e "$WORK/started" ] && echo yes || echo no)"
  expect_eq "never acts: no click" 0 "$(grep -c '^down' "$WORK/clicks.log" || true)"
  expect_eq "never acts: one program executed (itself), no folder entered, no process made" 1 \
    "$(grep -cE 'chdir|execve|fork|clone' "$WORK/strace.log")"
  kill "$recorder" 2>/dev/null || true
  # What it says instead: the second launch is found in the folder the first one entered.
  grep -q "^3 .*enters $WORK/case/bin/ (exists); starts $WORK/case/bin/mark.sh (found)" "$WORK/plan.txt" &&
    echo "ok: plan: first launch" || fail "plan: first launch: $(sed -n '/^3 /p' "$WORK/plan.txt")"
  grep -q "^11 .*enters ./ (exists: $WORK/case/bin); starts $WORK/case/bin/./mark.sh (found)" "$WORK/plan.txt" &&
    echo "ok: plan: second launch in the first one's folder" || fail "plan: second launch: $(sed -n '/^11 /p' "$WORK/plan.txt")"
  grep -q "^16-17 .*client (2000, 70) -> screen (2434, 235), stops at (1279, 235)" "$WORK/plan.txt" &&
    echo "ok: plan: clamped point" || fail "plan: clamped point: $(sed -n '/^16-17 /p' "$WORK/plan.txt")"
  grep -q "^warning: line 17: the point (2434, 235) lies off the screen" "$WORK/plan.txt" &&
    echo "ok: plan: off-screen warning" || fail "plan: off-screen warning"
  grep -q "^summary: 20 min 0 s of scripted waits, 2 launches, 4 clicks$" "$WORK/plan.txt" &&
    echo "ok: plan: summary" || fail "plan: summary: $(grep '^summary' "$WORK/plan.txt")"

  # A folder argument reads the TUNZO2.CFG in it, and relative launches resolve from there.
  cd "$WORK/case/other"
  status=0
  "$TUNZO_CHECK" --json .. >"$WORK/plan.json" || status=$?
  expect_eq "folder argument: exit code" 0 "$status"
  expect_eq "folder argument: first launch's folder" "$WORK/case/bin" "$(jq -r '.steps[2].directory' "$WORK/plan.json")"
  cd "$WORK/case"
}

# --- Bad input: the run's messages, exit code 1.
check_fails() {  # check_fails NAME EXPECTED_VERDICT [ARG...]
  local name=$1 expected=$2 status=0
  shift 2
  "$TUNZO_CHECK" "$@" >"$WORK/out.txt" 2>&1 || status=$?
  expect_eq "$name: exit code" 1 "$status"
  expect_eq "$name: verdict" "verdict: the run would stop $expected" "$(grep '^verdict' "$WORK/out.txt")"
}
case_bad_input() {
  check_fails "missing file" "before line 1: EInOutError: File not found." "$WORK/nothing/TUNZO2.CFG"
  mkdir -p "$WORK/folder/TUNZO2.CFG"
  check_fails "folder in place of the file" "before line 1: EInOutError: File access denied." "$WORK/folder/TUNZO2.CFG"
  (cd "$WORK/folder" && check_fails "folder in place of the file, no argument" "before line 1: EInOutError: File access denied.")
  check_fails "folder without a script" "before line 1: EInOutError: File not found." "$WORK/case/other"
  write_script "$WORK/locked.cfg" 0
  ( exec 9<"$WORK/locked.cfg"; flock -x 9; exec sleep 30 ) >/dev/null 2>&1 &
  locker=$!
  wait_until 30 eval '! flock -n -s "$WORK/locked.cfg" true' || fail "the lock was never taken"
  check_fails "file locked for writing" "before line 1: EInOutError: I/O error 32." "$WORK/locked.cfg"
  kill "$locker" 2>/dev/null || true
  if [ "$(id -u)" -ne 0 ]; then
    write_script "$WORK/unreadable.cfg" 0 && chmod 000 "$WORK/unreadable.cfg"
    check_fails "unreadable file" "before line 1: EInOutError: File access denied." "$WORK/unreadable.cfg"
  fi
  # Lines far longer than the memory it may use: a delay, a title, a launch line.
  # (A sanitizer build reserves terabytes of address space for its shadow
  # memory, so the limit applies to the plain build only.)
  memory_limit() { [ -n "${ASAN_OPTIONS:-}" ] || ulimit -v 120000; }
  head -c 200000000 /dev/zero | tr '\0' '7' >"$WORK/huge.cfg"
  printf '\n' >>"$WORK/huge.cfg"
  ( memory_limit; check_fails "huge delay line, memory bounded" "at line 1: EConvertError: '$(head -c 65536 /dev/zero | tr '\0' '7')' is not a valid integer value." "$WORK/huge.cfg" )
  { printf '0\n'; head -c 200000000 /dev/zero | tr '\0' 't'; printf '\n'; head -c 200000000 /dev/zero | tr '\0' 'p'; printf '\nx\n'; } >"$WORK/huge.cfg"
  ( memory_limit; check_fails "huge title and launch lines, memory bounded" "at line 4: EConvertError: 'x' is not a valid integer value." "$WORK/huge.cfg" )
  rm -f "$WORK/huge.cfg"
}

# --- Hostile files: a first line that would retitle and clear the terminal
# and fake a prompt, in a folder whose name holds control bytes, launching a
# program from that folder. Nothing printed holds a raw control byte.
case_hostile_files() {
  hostile=$'\e]0;OWNED\a\e[2J\e[31m fake'
  folder="$WORK/dir"$'\e]0;x\a'
  mkdir -p "$folder"
  cp /bin/true "$folder/app"
  no_raw_controls() {  # no_raw_controls NAME FILE: only line feeds among C0 and DEL
    expect_eq "$1: no raw control byte" 0 "$(tr -d '\n' <"$2" | LC_ALL=C tr -d '\040-\176\200-\377' | wc -c)"
  }
  write_script "$folder/TUNZO2.CFG" "$hostile"
  check_fails "hostile first line" "at line 1: EConvertError: '\\x1B]0;OWNED\\x07\\x1B[2J\\x1B[31m fake' is not a valid integer value." "$folder"
  no_raw_controls "hostile first line" "$WORK/out.txt"
  expect_eq "hostile first line: the script's path" "script: $WORK/dir\\x1B]0;x\\x07/TUNZO2.CFG" "$(grep '^script:' "$WORK/out.txt")"
  "$TUNZO_CHECK" --json "$folder" >"$WORK/out.json" || true
  expect_eq "hostile first line: the JSON message is exact" true \
    "$(jq --arg want "'$hostile' is not a valid integer value" '.verdict.error.message == $want' "$WORK/out.json")"
  write_script "$folder/TUNZO2.CFG" 0 "$hostile" "\"$folder/app\" --x" 0 1 1 0 1 1 0 "$WORK/case/bin" 0 1 1 0 1 1
  status=0
  "$TUNZO_CHECK" "$folder" >"$WORK/out.txt" 2>&1 || status=$?
  expect_eq "hostile folder: exit code" 0 "$status"
  no_raw_controls "hostile folder" "$WORK/out.txt"
  grep -qF "stays in $WORK/dir\x1B]0;x\x07; starts $WORK/dir\x1B]0;x\x07/app (found)" "$WORK/out.txt" &&
    echo "ok: hostile folder: directory and program escaped" || fail "hostile folder: $(grep '^3 ' "$WORK/out.txt")"
  grep -qF "arguments: [\"$WORK/dir\x1B]0;x\x07/app\", \"--x\"]" "$WORK/out.txt" &&
    echo "ok: hostile folder: arguments escaped" || fail "hostile folder: arguments: $(sed -n '/^3 /{n;p}' "$WORK/out.txt")"
  # A folder the run cannot start: "cannot start" and a warning, not "found".
  grep -qF "\"$WORK/case/bin\" cannot start (Permission denied)" "$WORK/out.txt" &&
    grep -q "^warning: line 11: the program \"$WORK/case/bin\" cannot start (Permission denied); the run passes over it" "$WORK/out.txt" &&
    echo "ok: a folder as the program cannot start" || fail "a folder as the program: $(grep '^11 ' "$WORK/out.txt")"
  # A byte E9 and the character é (C3 A9) are told apart in JSON.
  printf '0\n\351\n' >"$WORK/latin1.cfg"
  printf '0\n\303\251\n' >"$WORK/utf8.cfg"
  expect_eq "JSON: the byte E9 comes with its bytes" '"\\xE9" "e9"' \
    "$("$TUNZO_CHECK" --json "$WORK/latin1.cfg" | jq -c '.steps[1].lines[0] | .text, .text_hex' | paste -sd' ')"
  expect_eq "JSON: the character é is itself" '"é" null' \
    "$("$TUNZO_CHECK" --json "$WORK/utf8.cfg" | jq -c '.steps[1].lines[0] | .text, .text_hex' | paste -sd' ')"
}

# --- An output it cannot write is a failure of its own, never a verdict, and
# never a death by SIGPIPE.
case_write_failure() {
  write_failure() {  # write_failure NAME EXPECTED_REASON (stderr in $WORK/err.txt, status in $WORK/status)
    expect_eq "$1: exit code" 3 "$(cat "$WORK/status")"
    expect_eq "$1: message" "tunzo-check: cannot write to standard output: $2" "$(cat "$WORK/err.txt")"
  }
  { "$TUNZO_CHECK" --json "$WORK/latin1.cfg" >/dev/full 2>"$WORK/err.txt"; echo $? >"$WORK/status"; } || true
  write_failure "a full disk" "No space left on device"
  { "$TUNZO_CHECK" "$WORK/utf8.cfg" >&- 2>"$WORK/err.txt"; echo $? >"$WORK/status"; } || true
  write_failure "a closed output" "Bad file descriptor"
  # The reader has gone before the first write: it closes its end, then says
  # so with a file, and the checker starts only then.
  gone_reader() { exec <&-; touch "$WORK/reader-gone"; }
  after_reader() { wait_until 30 test -e "$WORK/reader-gone"; }
  rm -f "$WORK/reader-gone"
  { after_reader; "$TUNZO_CHECK" "$WORK/utf8.cfg" 2>"$WORK/err.txt" && echo 0 >"$WORK/status" || echo $? >"$WORK/status"; } | gone_reader
  write_failure "a pipe without a reader" "Broken pipe"
  rm -f "$WORK/reader-gone"
  { after_reader; "$TUNZO_CHECK" --help 2>"$WORK/err.txt" && echo 0 >"$WORK/status" || echo $? >"$WORK/status"; } | gone_reader
  write_failure "--help into a pipe without a reader" "Broken pipe"
}

# --- Usage.
case_usage() {
  usage_case() {  # usage_case NAME EXPECTED_STATUS ARG...
    local name=$1 expected=$2 status=0
    shift 2
    "$TUNZO_CHECK" "$@" >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
    expect_eq "$name: exit code" "$expected" "$status"
  }
  usage_case "unknown option" 2 --bogus
  grep -q '^usage: tunzo-check' "$WORK/err.txt" && echo "ok: unknown option: usage on stderr" || fail "unknown option: no usage"
  usage_case "two scripts" 2 a b
  usage_case "--clicks without --where" 2 --clicks
  usage_case "--where with a script" 2 --where TUNZO2.CFG
  usage_case "--help" 0 --help
  grep -q -- '--where' "$WORK/out.txt" && echo "ok: --help lists --where" || fail "--help"
  usage_case "--version" 0 --version
  grep -qE '^tunzo-check [0-9]+\.[0-9]+\.[0-9]+$' "$WORK/out.txt" && echo "ok: --version" || fail "--version: $(cat "$WORK/out.txt")"
}

# --- No display: the check goes on with the origin it assumed; the point finder cannot.
case_no_display() {
  write_script TUNZO2.CFG 0 "" "" 0 1 1 0 1 1 0 "" 0 1 1 0 1 1
  status=0
  env -u DISPLAY "$TUNZO_CHECK" >"$WORK/out.txt" 2>&1 || status=$?
  expect_eq "no display: check still works" 0 "$status"
  grep -q '^origin: client area at (434, 165), assumed' "$WORK/out.txt" && echo "ok: no display: says the origin is assumed" ||
    fail "no display: origin line $(grep '^origin' "$WORK/out.txt")"
  expect_eq "no display: the plan says where it would click" "display: DISPLAY is not set: no X display to click on" \
    "$(grep '^display:' "$WORK/out.txt")"
  "$TUNZO_CHECK" >"$WORK/out.txt" 2>&1 || true
  expect_eq "the plan names the display" "display: DISPLAY=$DISPLAY" "$(grep '^display:' "$WORK/out.txt")"
  status=0
  env -u DISPLAY "$TUNZO_CHECK" --where >/dev/null 2>"$WORK/err.txt" || status=$?
  expect_eq "no display: --where fails" 1 "$status"
}

# --- The point finder: xdotool clicks, it prints their client points, and
# the clicks still reach the window under the pointer.
case_point_finder() {
  start_click_recorder "$WORK/where-clicks.log" 3 || true
  "$TUNZO_CHECK" --where --clicks >"$WORK/where.txt" 2>&1 &
  finder=$!
  # Its output as lines, live updates (carriage return, erase to the line's
  # end) or not.
  finder_lines() { tr '\r' '\n' <"$WORK/where.txt" | sed 's/\x1b\[K//g'; }
  finder_says() { finder_lines | grep -c -- "$1" | grep -qx "${2:-[1-9][0-9]*}"; }
  wait_until 30 grep -q 'Ctrl-C ends' "$WORK/where.txt" || fail "point finder: never ready"
  presses=0
  for point in "434 165" "500 200" "0 1023"; do
    xdotool mousemove ${point% *} ${point#* } click 1
    presses=$((presses + 1))
    wait_until 30 finder_says '^click' "$presses" || fail "point finder: no line for press $presses"
  done
  xdotool mousemove 600 300
  wait_until 30 finder_says '^pointer: client (166, 135), screen (600, 300)$' || fail "point finder: no line for the move"
  kill -INT "$finder"
  status=0
  wait "$finder" || status=$?
  expect_eq "point finder: Ctrl-C ends it normally" 0 "$status"
  expect_eq "point finder: one line per press, client and screen" \
    "click: client (0, 0), screen (434, 165);click: client (66, 35), screen (500, 200);click: client (-434, 858), screen (0, 1023)" \
    "$(finder_lines | grep '^click' | paste -sd';')"
  expect_eq "point finder: the live line follows the pointer" "pointer: client (166, 135), screen (600, 300)" \
    "$(finder_lines | grep '^pointer' | tail -n1)"
  # Redirected, its output is plain lines: no line written over another.
  expect_eq "point finder: no CR and no ESC in its redirected output" 0 "$(tr -cd '\r\033' <"$WORK/where.txt" | wc -c)"
  wait_lines "$WORK/where-clicks.log" '^up' 3 || true
  expect_eq "point finder: the clicks still reached the window under the pointer" "434 165;500 200;0 1023" \
    "$(awk '/^down/ {print $2, $3}' "$WORK/where-clicks.log" | paste -sd';')"
}

run_cases "$@"
