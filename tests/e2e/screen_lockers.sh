#!/usr/bin/env bash
# Real screen lockers hold the display: i3lock (as root) and xtrlock (as a
# user with a password, which it needs). Locked before a run, the run ends
# with exit code 1 before its first step: nothing launched, the pointer not
# moved, the whole report printed and no box. Locked during its long wait,
# the first click is made, the run stops at the second (line 8), and the
# program it launched keeps running. The checker's verdict says the same
# before the run. Unlocked, the same script runs through.
source "$(dirname "$0")/lib.sh"
start_xvfb

LOCK_USER="tzlock$$"
LOCKER_PID=""
RECORDER=""
lockers_cleanup() {
  [ -n "$LOCKER_PID" ] && kill "$LOCKER_PID" 2>/dev/null || true
  [ -n "$RECORDER" ] && kill "$RECORDER" 2>/dev/null || true
  if id "$LOCK_USER" >/dev/null 2>&1; then
    # Only the test's own user's processes (its xtrlock), which would keep userdel from removing it.
    pgrep -u "$LOCK_USER" | xargs -r kill 2>/dev/null || true
    for _ in $(seq 50); do pgrep -u "$LOCK_USER" >/dev/null || break; sleep 0.1; done
    userdel "$LOCK_USER" 2>/dev/null || true
  fi
  cleanup
}
trap lockers_cleanup EXIT

# Waits until the pointer grab is held (WANT=held) or free again.
wait_grab() {  # wait_grab WANT [SECONDS]
  local deadline=$((SECONDS + ${2:-30}))
  while [ $SECONDS -lt $deadline ]; do
    [ "$("$GRAB_PROBE")" == "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

wait_count() {  # wait_count FILE REGEX COUNT [SECONDS]
  local deadline=$((SECONDS + ${4:-30}))
  while [ $SECONDS -lt $deadline ]; do
    local count
    count=$(grep -cE "$2" "$1" 2>/dev/null) || count=${count:-0}
    [ "$count" -ge "$3" ] && return 0
    sleep 0.05
  done
  return 1
}

# The locker in the background, its process id in LOCKER_PID.
start_locker() {  # start_locker i3lock|xtrlock
  if [ "$1" == i3lock ]; then
    i3lock -n &
    LOCKER_PID=$!
  else
    # The shell's process id is xtrlock's: it execs it.
    runuser -u "$LOCK_USER" -- sh -c 'echo $$; exec xtrlock' >"$WORK/xtrlock.pid" 2>"$WORK/xtrlock.err" &
    for _ in $(seq 200); do [ -s "$WORK/xtrlock.pid" ] && break; sleep 0.05; done
    LOCKER_PID=$(cat "$WORK/xtrlock.pid" 2>/dev/null || true)
    rm -f "$WORK/xtrlock.pid"
  fi
  wait_grab held || fail "$1 never took the pointer: $(cat "$WORK/xtrlock.err" 2>/dev/null)"
}

stop_locker() {
  kill "$LOCKER_PID" 2>/dev/null || true
  LOCKER_PID=""
  wait_grab free || fail "the locker's grab did not end"
}

# A fresh folder and script: the launch starts the click recorder; WAIT is
# the delay between the first click and the second.
prepare_run() {  # prepare_run NAME WAIT
  RUN="$WORK/$1"
  mkdir -p "$RUN/tools"
  cp "$CLICK_RECORDER" "$RUN/tools/recorder"
  write_script "$RUN/TUNZO2.CFG" 0 "" "$RUN/tools/recorder clicks.log 4" 3000 10 20 "$2" 30 40 0 "" 0 50 60 0 70 80
}

run_tunzo() {  # the exit code in $RUN/status, standard error in $RUN/stderr
  local status=0
  (cd "$RUN" && timeout 90 "$TUNZO" /O 2>"$RUN/stderr") || status=$?
  echo "$status" >"$RUN/status"
}

# The printed report: the kind on its first line, the message, the context.
expect_report() {  # expect_report CASE WHERE
  local message="The desktop is locked: clicks cannot reach any program."
  expect_eq "$1: the kind" 1 "$(head -n1 "$RUN/stderr" | grep -c 'EDesktopUnreachable')"
  expect_eq "$1: the rest of the report" \
    "$message;tunzo: $RUN/TUNZO2.CFG $2: $message" "$(tail -n +2 "$RUN/stderr" | paste -sd';')"
}

recorder_pid() { pgrep -f "^$RUN/tools/recorder " || true; }

locked_cases() {  # locked_cases LOCKER
  local locker=$1
  # Locked before the run.
  prepare_run "$locker-before" 0
  xdotool mousemove 1000 900
  start_locker "$locker"
  run_tunzo
  expect_eq "$locker before: exit code" 1 "$(cat "$RUN/status")"
  expect_report "$locker before" "before line 1"
  expect_eq "$locker before: nothing launched" "" "$(ls "$RUN/tools/clicks.log" 2>/dev/null)"
  expect_eq "$locker before: the pointer did not move" "1000 900" "$(pointer_location)"
  expect_eq "$locker before: the checker's verdict" \
    "verdict: the desktop is locked now: a run would stop before line 1: EDesktopUnreachable: The desktop is locked: clicks cannot reach any program." \
    "$( (cd "$RUN" && timeout 60 "$TUNZO_CHECK") | grep '^verdict:' || true)"
  stop_locker

  # Locked during the wait after the first click.
  prepare_run "$locker-during" 8000
  run_tunzo &
  local run_pid=$!
  wait_count "$RUN/tools/clicks.log" '^up' 1 || fail "$locker during: the first click never came"
  start_locker "$locker"
  wait "$run_pid" || true
  expect_eq "$locker during: exit code" 1 "$(cat "$RUN/status")"
  expect_report "$locker during" "line 8 (the second click)"
  expect_eq "$locker during: one click made" 1 "$(grep -c '^up' "$RUN/tools/clicks.log")"
  RECORDER=$(recorder_pid)
  expect_eq "$locker during: the launched program keeps running" 1 "$(echo "$RECORDER" | grep -c .)"
  kill "$RECORDER" 2>/dev/null || true
  RECORDER=""
  stop_locker
}

# Unlocked: the same script runs through.
case_unlocked() {
  prepare_run control 0
  run_tunzo
  expect_eq "unlocked: exit code" 0 "$(cat "$RUN/status")"
  expect_eq "unlocked: nothing printed" "" "$(cat "$RUN/stderr")"
  wait_count "$RUN/tools/clicks.log" '^up' 4 10 || true
  expect_eq "unlocked: four clicks" 4 "$(grep -c '^up' "$RUN/tools/clicks.log")"
}

case_i3lock() {
  locked_cases i3lock
}

# xtrlock refuses to start for a user without a password.
case_xtrlock() {
  useradd --system --no-create-home --shell /usr/sbin/nologin "$LOCK_USER"
  echo "$LOCK_USER:$(head -c 18 /dev/urandom | base64)" | chpasswd
  locked_cases xtrlock
  userdel "$LOCK_USER"
  for file in /etc/passwd /etc/group /etc/shadow /etc/gshadow; do
    expect_eq "the test user is gone from $file" 0 "$(grep -c "^$LOCK_USER:" "$file" || true)"
  done
}

run_cases "$@"
