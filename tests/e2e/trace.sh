#!/usr/bin/env bash
# TUNZO_TRACE on a real display: the records name the click recorder's window
# and process for each click and the program a launch started; the file form
# appends across runs and keeps what was there; a target that is refused or
# cannot be written gives one warning and the run ends as it would without.
source "$(dirname "$0")/lib.sh"
start_xvfb
mkdir -p "$WORK/run"
cd "$WORK/run"

start_click_recorder "$WORK/clicks.log" 12 || fail "the click recorder never got ready"
# Line 3 starts a shell that writes its own process id.
write_script TUNZO2.CFG 0 "" 'sh -c "echo $$ > launched.pid"' 0 10 20 0 30 40 0 "" 0 50 60 0 70 80

# The trace on standard error.
case_stderr_trace() {
  run_unattended TUNZO_TRACE=1
  expect_eq "traced run: exit code" 0 "$STATUS"
  for _ in $(seq 50); do [ -s launched.pid ] && break; sleep 0.1; done
  expect_eq "one record for each of the 13 steps, the start and the end" 15 "$(grep -c '^trace ' "$WORK/stderr")"
  expect_eq "nothing else on standard error" 0 "$(grep -vc '^trace ' "$WORK/stderr" || true)"
  expect_eq "the start names the display, the screen and the script" 1 \
    "$(grep -c "^trace [0-9.]* start version=\"[0-9.]*\" display=\"$DISPLAY\" screen_width=1280 screen_height=1024 script=\"$WORK/run/TUNZO2.CFG\"\$" "$WORK/stderr")"
  expect_eq "the launch names its command, folder and the process it started" 1 \
    "$(grep -cF " launch line=3 command=\"sh -c \\\"echo \$\$ > launched.pid\\\"\" folder=\"$WORK/run\" pid=$(cat launched.pid)" "$WORK/stderr")"
  recorder=" class=\"ClickRecorder\" title=\"Click recorder\" pid=$RECORDER_PID program=\"$CLICK_RECORDER\" claimed_by=\"window\"\$"
  origin=$(grep -m1 ' click lines=5-6 ' "$WORK/stderr" | sed -E 's/.* client=\(10,20\) screen=\(([0-9]+),([0-9]+)\).*/\1 \2/')
  read -r ox oy <<<"$origin"
  for click in "5-6 10 20" "8-9 30 40" "13-14 50 60" "16-17 70 80"; do
    read -r lines x y <<<"$click"
    expect_eq "click on lines $lines names the recorder's window and process" 1 \
      "$(grep -c "^trace [0-9.]* click lines=$lines client=($x,$y) screen=($((ox + x - 10)),$((oy + y - 20)))$recorder" "$WORK/stderr")"
  done
  expect_eq "the recorder got the clicks at the traced screen points" "$((ox + 60)) $((oy + 60))" \
    "$(grep '^up' "$WORK/clicks.log" | sed -n 4p | cut -d' ' -f2,3)"
  expect_eq "the end" 1 "$(grep -c '^trace [0-9.]* end exit_code=0$' "$WORK/stderr")"
}

# The file form: created for its owner alone, appended to, never truncated.
case_file_form() {
  printf 'kept from before\n' >"$WORK/kept.trace"
  for _ in 1 2; do
    TUNZO_TRACE="$WORK/kept.trace" TUNZO_NO_BOX=1 timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
    expect_eq "file trace: nothing on standard error" "" "$(cat "$WORK/stderr")"
    TUNZO_TRACE="$WORK/new.trace" timeout 60 "$TUNZO" /O 2>/dev/null || true
  done
  expect_eq "earlier content kept" "kept from before" "$(head -n1 "$WORK/kept.trace")"
  expect_eq "two runs appended" "31 2 2" \
    "$(wc -l <"$WORK/kept.trace") $(grep -c ' start ' "$WORK/kept.trace") $(grep -c ' end exit_code=0$' "$WORK/kept.trace")"
  expect_eq "a new trace file is readable and writable by its owner alone" 600 "$(stat -c %a "$WORK/new.trace")"
}

# A refused or unwritable target: one warning, and the exit code of the same
# run without the variable (here a run that an error stops).
case_refused_target() {
  write_script TUNZO2.CFG 0 "" "" 0 107x 0
  run_without_variable
  for target in "relative.trace" "$WORK/no such folder/t.trace" "$WORK"; do
    run_unattended TUNZO_TRACE="$target" TUNZO_NO_BOX=1
    expect_as_without "[$target]"
    expect_eq "[$target]: the warning" 1 "$(head -n1 "$WORK/stderr" | grep -c '^tunzo: TUNZO_TRACE: .*; the run goes on without a trace$')"
  done
  expect_eq "no relative trace file was written" no "$([ -e relative.trace ] && echo yes || echo no)"
}

# Names planted where the trace goes: a link is not followed and a FIFO
# does not hold the run (it would wait for a reader before line 1); each
# gives one warning with its reason, and the run goes on without a trace.
case_planted_names() {
  write_script TUNZO2.CFG 0 "" "" 0 107x 0
  run_without_variable
  printf 'not the trace\n' >"$WORK/victim"
  ln -s "$WORK/victim" "$WORK/linked.trace"
  mkfifo "$WORK/fifo.trace"
  for planted in "linked.trace:a symbolic link" "fifo.trace:not a regular file"; do
    name=${planted%%:*} why=${planted#*:}
    run_unattended TUNZO_TRACE="$WORK/$name" TUNZO_NO_BOX=1
    expect_as_without "[$name]"
    expect_eq "[$name]: one warning with its reason" \
      "tunzo: TUNZO_TRACE: cannot write to $WORK/$name ($why); the run goes on without a trace" \
      "$(head -n1 "$WORK/stderr")"
  done
  expect_eq "the link's target is untouched" "not the trace" "$(cat "$WORK/victim")"
}

# A full trace file is moved aside at the start of a run (replacing the one
# moved before) and a new one begun: a nightly job's trace stays bounded.
case_full_file() {
  write_script TUNZO2.CFG 0 "" "" 0 0 0 0 0 0 0 "" 0 0 0 0 0 0
  printf 'older\n' >"$WORK/night.trace.1"
  head -c $((4 * 1024 * 1024)) /dev/zero | tr '\0' x >"$WORK/night.trace"
  TUNZO_TRACE="$WORK/night.trace" timeout 60 "$TUNZO" /O
  expect_eq "the full file is now NAME.1" $((4 * 1024 * 1024)) "$(stat -c %s "$WORK/night.trace.1")"
  expect_eq "the new file holds this run alone" "15 600" \
    "$(grep -c '^trace ' "$WORK/night.trace") $(stat -c %a "$WORK/night.trace")"
  TUNZO_TRACE="$WORK/night.trace" timeout 60 "$TUNZO" /O
  expect_eq "a file under the bound is appended to" 30 "$(grep -c '^trace ' "$WORK/night.trace")"
}

run_cases "$@"
