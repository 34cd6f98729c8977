#!/usr/bin/env bash
# Errors stop the unattended run at their step: the "Application Error" box
# shows the report, the same text goes to stderr, and the exit code is 1
# once the box is closed. Steps before the error stay done.
source "$(dirname "$0")/lib.sh"
start_xvfb

# run_failing NAME EXPECTED_MESSAGE_LINE: runs tunzo /O in $WORK/case, checks
# the box, stderr and the exit code.
run_failing() {
  local name=$1 message=$2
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
  local first second
  first=$(sed -n 1p "$WORK/stderr")
  second=$(sed -n 2p "$WORK/stderr")
  if [[ "$first" =~ ^Exception\ E(InOut|Convert)Error\ in\ module\ tunzo\ at\ [0-9A-F]{8}\.$'\r'$ ]]; then
    echo "ok: $name: report header"
  else
    fail "$name: report header [$first]"
  fi
  expect_eq "$name: message" "$message"$'\r' "$second"
}

mkdir -p "$WORK/case"
cd "$WORK/case"

# No script file: nothing happens but the box.
xdotool mousemove 7 9
run_failing "no script file" "File not found."
expect_eq "no script file: pointer not moved" "7 9" "$(pointer_location)"

# A bad point: Y is converted first, and the move before it stays made.
write_script TUNZO2.CFG 0 "" "" 0 1 2 0 badX badY
run_failing "bad X and Y" "'badY' is not a valid integer value."
expect_eq "bad X and Y: first click stayed made" "435 167" "$(pointer_location)"

# Another program holds the file under an exclusive lock: the sharing violation.
write_script TUNZO2.CFG 0
( exec 9<TUNZO2.CFG; flock -x 9; exec sleep 30 ) >/dev/null 2>&1 &
locker=$!
sleep 0.2
run_failing "file locked for writing" "I/O error 32."
kill "$locker" 2>/dev/null || true

# A folder where the file should be.
rm TUNZO2.CFG && mkdir TUNZO2.CFG
run_failing "folder in place of the file" "File access denied."
rmdir TUNZO2.CFG

# No X display at all: a clear word on stderr, exit code 1, nothing else.
status=0
env -u DISPLAY "$TUNZO" /O 2>"$WORK/stderr" || status=$?
expect_eq "no display: exit code" 1 "$status"
grep -q "cannot open the X display" "$WORK/stderr" && echo "ok: no display: said so" || fail "no display: stderr [$(cat "$WORK/stderr")]"
grep -q "Wayland" "$WORK/stderr" && fail "no display: Wayland named outside a Wayland session"

# A Wayland session without XWayland, in both modes: the message names what
# is missing and what to do. DISPLAY set (even when Wayland is too) keeps
# the plain message, since then it is the named X server that failed.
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
finish
