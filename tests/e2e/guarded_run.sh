#!/usr/bin/env bash
# The window check before each click, against a real Tk program placed by
# the test: tunzo-check --record writes TUNZO2.WIN beside the script; then
# tunzo /O clicks the program where it was recorded (exit 0, four clicks),
# and refuses, with exit code 1, no click on anything else and a report that
# names the line and both windows, when the program opens elsewhere, never
# comes up, or another program's window stands over the point. A program two
# seconds late is waited for; a screen of another size stops the run before
# line 1; TUNZO_GUARD=0 clicks blind, and without the file the run is as it
# always was. A menu that the script's first click opens is the window of
# its second click.
source "$(dirname "$0")/lib.sh"
: "${TUNZO_CHECK:?path of the tunzo-check binary}" "${TK_TARGET:?path of tests/helpers/tk_target.py}"
start_xvfb
PY=$(python3 -c 'import sys; print(sys.executable)')
python3 -c 'import tkinter' 2>/dev/null || { echo "skipped: python3 has no tkinter"; finish; }

# The target maps at +100+100, 400 x 300: the four points lie on it. Client
# points against the hidden window's corner (434, 165), no window manager.
POINTS=("200 150" "300 200" "400 250" "450 350")
CLIENT_LINES=(-234 -15 -134 35 -34 85 16 185)

# A script whose line 3 is COMMAND (empty: nothing starts), all waits 0.
script_for() {  # script_for COMMAND
  local c=("${CLIENT_LINES[@]}")
  write_script TUNZO2.CFG 0 "Guard target" "$1" 0 "${c[0]}" "${c[1]}" 0 "${c[2]}" "${c[3]}" 0 "" 0 \
    "${c[4]}" "${c[5]}" 0 "${c[6]}" "${c[7]}"
}
target_command() {  # target_command LOG X Y [DELAY_MS [menu]]
  echo "$PY $TK_TARGET $1 $2 $3 400 300 ${4:-0} ${5:-}"
}
# Ends the targets started so far (each logs its process id first).
end_targets() {
  cat "$WORK"/*.log 2>/dev/null | awk '/^pid /{print $2}' | sort -u | xargs -r kill 2>/dev/null || true
  wait_until 10 bash -c '! xdotool search --onlyvisible --name "^Guard target$" >/dev/null' ||
    fail "a target window stays on the screen"
}
clicks_in() { grep -c '^click' "$1" 2>/dev/null || true; }

# Runs tunzo /O in the current folder; sets STATUS, output in $WORK/run.err.
run_tunzo() {
  STATUS=0
  TUNZO_NO_BOX=1 timeout 120 "$TUNZO" /O 2>"$WORK/run.err" || STATUS=$?
}
set_wait() { sed -i "s/^wait: .*/wait: $1 s/" TUNZO2.WIN; }

# --- The recording: the target comes up from line 3 and is clicked four times.
mkdir -p "$WORK/job" && cd "$WORK/job"
script_for "$(target_command "$WORK/recording.log" 100 100)"
"$TUNZO_CHECK" --record >"$WORK/record.out" 2>"$WORK/record.err" &
record_pid=$!
wait_lines "$WORK/recording.log" '^mapped' 1 || fail "the target never came up for the recording"
for n in 1 2 3 4; do
  wait_until 30 grep -q "^click $n of 4: waiting" "$WORK/record.out" || fail "the recording never waited for click $n"
  # shellcheck disable=SC2086
  xdotool mousemove ${POINTS[n - 1]} click 1
done
record_status=0
wait "$record_pid" || record_status=$?
expect_eq "recording: exit code" 0 "$record_status"
end_targets
# Tk names its class with one capital and its process nowhere: the class decides.
expect_eq "recording: four windows of class Tunzotarget" 4 "$(grep -c '^  class: Tunzotarget$' TUNZO2.WIN)"
expect_eq "recording: their titles" 4 "$(grep -c '^  title: Guard target$' TUNZO2.WIN)"
grep -q '^screen: 1280 x 1024 at [0-9]* dpi$' TUNZO2.WIN && echo "ok: recording: the screen" ||
  fail "recording: no screen line: $(cat TUNZO2.WIN)"
cp TUNZO2.WIN "$WORK/recorded.win"
set_wait 3

# --- Where it was recorded: four clicks on it, exit 0.
script_for "$(target_command "$WORK/same.log" 100 100)"
run_tunzo
expect_eq "same place: exit code" 0 "$STATUS"
wait_lines "$WORK/same.log" "^click" 4 10 || true
expect_eq "same place: the target's clicks" "200 150|300 200|400 250|450 350|" \
  "$(awk '/^click/{printf "%s %s|", $2, $3}' "$WORK/same.log")"
end_targets

# --- Opened elsewhere: the point is over the desktop; no click, exit 1.
# The trace and the picture keep the refused click.
script_for "$(target_command "$WORK/elsewhere.log" 700 600)"
mkdir -p "$WORK/shots"
STATUS=0
TUNZO_SHOTS="$WORK/shots" TUNZO_TRACE="$WORK/elsewhere.trace" TUNZO_NO_BOX=1 timeout 120 "$TUNZO" /O 2>"$WORK/run.err" ||
  STATUS=$?
grep -q 'click lines=5-6 .* check="no window" check_waited_ms=3000 not_made=1 picture="[0-9-]*line05.png"' \
  "$WORK/elsewhere.trace" && echo "ok: elsewhere: the trace records the refused click" ||
  fail "elsewhere: trace: $(cat "$WORK/elsewhere.trace")"
expect_eq "elsewhere: the refused click's picture" 1 "$(find "$WORK/shots" -name '*line05.png' | wc -l)"
expect_eq "elsewhere: exit code" 1 "$STATUS"
expect_eq "elsewhere: no click on the target" 0 "$(clicks_in "$WORK/elsewhere.log")"
grep -q 'The click of line 5 (the first click) at client (-234, -15), screen (200, 150) was not made: no window is there' \
  "$WORK/run.err" && echo "ok: elsewhere: the line, role and point" || fail "elsewhere: report: $(cat "$WORK/run.err")"
grep -q 'There: no window (the desktop)\. Recorded: "Guard target" (class Tunzotarget, program unknown)' "$WORK/run.err" &&
  echo "ok: elsewhere: both windows" || fail "elsewhere: windows: $(cat "$WORK/run.err")"
grep -q 'Waited 3\.0 s\.' "$WORK/run.err" && echo "ok: elsewhere: the wait" || fail "elsewhere: wait: $(cat "$WORK/run.err")"
grep -q '^Exception EWindowCheck in module tunzo' "$WORK/run.err" && echo "ok: elsewhere: its own kind" ||
  fail "elsewhere: kind: $(cat "$WORK/run.err")"
end_targets

# --- Never comes up: its launch could not start, and the report says so.
script_for "$WORK/no-such-program --go"
run_tunzo
expect_eq "never comes up: exit code" 1 "$STATUS"
grep -q "Line 3 could not start \"$WORK/no-such-program\": No such file or directory\." "$WORK/run.err" &&
  echo "ok: never comes up: names the launch" || fail "never comes up: report: $(cat "$WORK/run.err")"

# --- Another program's window over the point: neither gets a click.
"$PY" "$TK_TARGET" "$WORK/covered.log" 100 100 400 300 &
wait_lines "$WORK/covered.log" '^mapped' 1 || fail "the covered target never came up"
start_click_recorder "$WORK/cover.log" 4 || fail "click recorder not ready"
script_for ""
run_tunzo
expect_eq "covered: exit code" 1 "$STATUS"
expect_eq "covered: no click on the window over it" 0 "$(grep -c '^down' "$WORK/cover.log" || true)"
expect_eq "covered: no click on the target" 0 "$(clicks_in "$WORK/covered.log")"
grep -q 'There: "Click recorder" (class ClickRecorder, program [^)]*click_recorder)\. Recorded: "Guard target" (class Tunzotarget' \
  "$WORK/run.err" && echo "ok: covered: both windows" || fail "covered: report: $(cat "$WORK/run.err")"

# --- TUNZO_GUARD=0: the same, blind, as the run always was.
STATUS=0
TUNZO_GUARD=0 TUNZO_NO_BOX=1 timeout 60 "$TUNZO" /O 2>"$WORK/run.err" || STATUS=$?
expect_eq "TUNZO_GUARD=0: exit code" 0 "$STATUS"
wait "$RECORDER_PID" 2>/dev/null || true
expect_eq "TUNZO_GUARD=0: the four clicks reach the window over the points" 4 "$(grep -c '^down' "$WORK/cover.log")"

# --- Without the file: the run as it always was.
mv TUNZO2.WIN "$WORK/kept.win"
start_click_recorder "$WORK/cover2.log" 4 || fail "click recorder not ready"
run_tunzo
expect_eq "no window file: exit code" 0 "$STATUS"
expect_eq "no window file: nothing printed" "" "$(cat "$WORK/run.err")"
wait "$RECORDER_PID" 2>/dev/null || true
expect_eq "no window file: the four clicks" 4 "$(grep -c '^down' "$WORK/cover2.log")"
mv "$WORK/kept.win" TUNZO2.WIN
end_targets

# --- Two seconds late: waited for, then clicked.
set_wait 30
script_for "$(target_command "$WORK/late.log" 100 100 2000)"
started=$SECONDS
run_tunzo
expect_eq "late: exit code" 0 "$STATUS"
wait_lines "$WORK/late.log" "^click" 4 10 || true
expect_eq "late: four clicks on it" 4 "$(clicks_in "$WORK/late.log")"
[ $((SECONDS - started)) -ge 2 ] && echo "ok: late: the run waited for it" || fail "late: done in under 2 s"
end_targets

# --- Another screen: stops before line 1, nothing started.
sed -i 's/^screen: 1280 x 1024 at/screen: 1024 x 768 at/' TUNZO2.WIN
script_for "$(target_command "$WORK/screen.log" 100 100)"
run_tunzo
expect_eq "other screen: exit code" 1 "$STATUS"
grep -q 'The screen is 1280 x 1024 at [0-9]* dpi, but the clicks were recorded on 1024 x 768 at [0-9]* dpi' "$WORK/run.err" &&
  echo "ok: other screen: names both" || fail "other screen: report: $(cat "$WORK/run.err")"
expect_eq "other screen: nothing started" no "$([ -e "$WORK/screen.log" ] && echo yes || echo no)"
cp "$WORK/recorded.win" TUNZO2.WIN
set_wait 3

# --- The checker: each click's recorded window against the one there now.
script_for "$(target_command "$WORK/check.log" 100 100)"
"$TUNZO_CHECK" >"$WORK/check.out" 2>&1 || true
grep -q '^window check: TUNZO2.WIN, each click waits up to 3 s for its window$' "$WORK/check.out" &&
  echo "ok: checker: the window check" || fail "checker: $(cat "$WORK/check.out")"
grep -q '^window check: a run would wait at line 5, 8, 13, 16 for windows that are not there now' "$WORK/check.out" &&
  echo "ok: checker: where a run would wait" || fail "checker verdict: $(cat "$WORK/check.out")"

# --- A menu that the first click opens is the second click's window.
mkdir -p "$WORK/menu" && cd "$WORK/menu"
script_for "$(target_command "$WORK/menu-recording.log" 100 100 0 menu)"
"$TUNZO_CHECK" --record >"$WORK/menu-record.out" 2>"$WORK/menu-record.err" &
record_pid=$!
wait_lines "$WORK/menu-recording.log" '^mapped' 1 || fail "menu: the target never came up for the recording"
menu_points=("200 150" "215 160" "400 250" "450 350")
for n in 1 2 3 4; do
  wait_until 30 grep -q "^click $n of 4: waiting" "$WORK/menu-record.out" || fail "menu: never waited for click $n"
  # The button is released once the recording has read the window under
  # the press: the release picks the item and takes the menu away.
  # shellcheck disable=SC2086
  xdotool mousemove ${menu_points[n - 1]} mousedown 1
  wait_until 10 grep -q "^click $n: " "$WORK/menu-record.out" || fail "menu: click $n not taken"
  xdotool mouseup 1
  if [ $n -eq 1 ]; then
    wait_until 10 xdotool search --onlyvisible --classname '^!menu$' >/dev/null || fail "menu: the menu did not open"
  fi
done
wait "$record_pid" || fail "menu: recording failed: $(cat "$WORK/menu-record.err")"
end_targets
sed -n '/^click 2:/,/^click 3:/p' TUNZO2.WIN >"$WORK/menu-click2.txt"
grep -q '^  class: Menu$' "$WORK/menu-click2.txt" && echo "ok: menu: recorded on the menu" ||
  fail "menu: click 2 recorded as $(cat "$WORK/menu-click2.txt")"
sed -i "s/^wait: .*/wait: 10 s/" TUNZO2.WIN
# Points 2 from the recording: the item just below the point the menu was posted at.
c=(-234 -15 -219 -5 -34 85 16 185)
write_script TUNZO2.CFG 0 "Guard target" "$(target_command "$WORK/menu-run.log" 100 100 0 menu)" 0 "${c[0]}" "${c[1]}" \
  0 "${c[2]}" "${c[3]}" 0 "" 0 "${c[4]}" "${c[5]}" 0 "${c[6]}" "${c[7]}"
run_tunzo
expect_eq "menu: exit code" 0 "$STATUS"
[ "$STATUS" -eq 0 ] || echo "menu: $(cat "$WORK/run.err")" >&2
wait_lines "$WORK/menu-run.log" '^item' 1 10 && echo "ok: menu: its item was chosen" || fail "menu: no item chosen: $(cat "$WORK/menu-run.log")"
end_targets
finish
