#!/usr/bin/env bash
# Real screen lockers hold the display: i3lock and xsecurelock (with and
# without its composite mode) as root; xtrlock, slock (a copy without its
# set-group-id bit) and xscreensaver's lock as a user with a password, which
# they need; xscreensaver also on two monitors (one window each), and
# xtrlock also under a window mapped after it. Locked before a run, the run ends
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
# Only the test's own user's processes (its lockers, and what xscreensaver
# started and left behind), which would keep userdel from removing it.
end_lock_user_processes() {
  pgrep -u "$LOCK_USER" | xargs -r kill 2>/dev/null || true
  for _ in $(seq 50); do pgrep -u "$LOCK_USER" >/dev/null || break; sleep 0.1; done
}
lockers_cleanup() {
  local status=$?
  [ -n "$LOCKER_PID" ] && kill "$LOCKER_PID" 2>/dev/null || true
  [ -n "$RECORDER" ] && kill "$RECORDER" 2>/dev/null || true
  if id "$LOCK_USER" >/dev/null 2>&1; then
    end_lock_user_processes
    userdel "$LOCK_USER" 2>/dev/null || true
  fi
  [ -z "$LOCK_BIN" ] || rm -rf "$LOCK_BIN"
  # The test's own status, not that of the last command here, is the exit code.
  set +e
  (exit "$status")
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

# A program run as the test's user in the background; its process id in
# LOCKER_PID (the shell's is the program's: it execs it).
start_as_user() {  # start_as_user COMMAND...
  runuser -u "$LOCK_USER" -- env HOME="$LOCK_HOME" DISPLAY="$DISPLAY" sh -c 'echo $$; exec "$@"' sh "$@" \
    >"$WORK/locker.pid" 2>>"$WORK/locker.err" &
  for _ in $(seq 200); do [ -s "$WORK/locker.pid" ] && break; sleep 0.05; done
  LOCKER_PID=$(cat "$WORK/locker.pid" 2>/dev/null || true)
  rm -f "$WORK/locker.pid"
}

visible_windows() { xdotool search --maxdepth 1 --onlyvisible --name '.*' 2>/dev/null | wc -l; }
windows_at_least() { [ "$(visible_windows)" -ge "$1" ]; }

# xscreensaver's daemon locks on request; it is started first (it takes no
# grab until then) and asked until it answers. It takes the grab a moment
# before it maps its windows, one for each of the LOCK_MONITORS monitors:
# the case starts once they are there.
start_xscreensaver() {
  local before
  before=$(visible_windows)
  start_as_user xscreensaver -no-splash
  local deadline=$((SECONDS + 30))
  until runuser -u "$LOCK_USER" -- env HOME="$LOCK_HOME" DISPLAY="$DISPLAY" xscreensaver-command -lock \
    >/dev/null 2>>"$WORK/locker.err"; do
    [ $SECONDS -lt $deadline ] || return 0
    sleep 0.1
  done
  wait_until 30 windows_at_least $((before + ${LOCK_MONITORS:-1})) ||
    fail "xscreensaver never mapped its windows"
}

# The locker in the background, its process id in LOCKER_PID.
start_locker() {  # start_locker i3lock|xsecurelock|xsecurelock-plain|xtrlock|slock|xscreensaver
  : >"$WORK/locker.err"
  case "$1" in
    i3lock) i3lock -n & LOCKER_PID=$! ;;
    xsecurelock) xsecurelock 2>>"$WORK/locker.err" & LOCKER_PID=$! ;;
    xsecurelock-plain) XSECURELOCK_NO_COMPOSITE=1 xsecurelock 2>>"$WORK/locker.err" & LOCKER_PID=$! ;;
    xtrlock) start_as_user xtrlock ;;
    slock) start_as_user "$LOCK_BIN/slock" ;;
    xscreensaver) start_xscreensaver ;;
  esac
  wait_grab held || fail "$1 never took the pointer: $(cat "$WORK/locker.err")"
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

locked_cases() {  # locked_cases LOCKER [NAME]
  local locker=$1 name=${2:-$1}
  # Locked before the run.
  prepare_run "$name-before" 0
  xdotool mousemove 1000 900
  start_locker "$locker"
  run_tunzo
  expect_eq "$name before: exit code" 1 "$(cat "$RUN/status")"
  expect_report "$name before" "before line 1"
  expect_eq "$name before: nothing launched" "" "$(ls "$RUN/tools/clicks.log" 2>/dev/null)"
  expect_eq "$name before: the pointer did not move" "1000 900" "$(pointer_location)"
  expect_eq "$name before: the checker's verdict" \
    "verdict: the desktop is locked now: a run would stop before line 1: EDesktopUnreachable: The desktop is locked: clicks cannot reach any program." \
    "$( (cd "$RUN" && timeout 60 "$TUNZO_CHECK") | grep '^verdict:' || true)"
  stop_locker

  # Locked during the wait after the first click.
  prepare_run "$name-during" 8000
  run_tunzo &
  local run_pid=$!
  wait_count "$RUN/tools/clicks.log" '^up' 1 || fail "$name during: the first click never came"
  start_locker "$locker"
  wait "$run_pid" || true
  expect_eq "$name during: exit code" 1 "$(cat "$RUN/status")"
  expect_report "$name during" "line 8 (the second click)"
  expect_eq "$name during: one click made" 1 "$(grep -c '^up' "$RUN/tools/clicks.log")"
  RECORDER=$(recorder_pid)
  expect_eq "$name during: the launched program keeps running" 1 "$(echo "$RECORDER" | grep -c .)"
  kill "$RECORDER" 2>/dev/null || true
  RECORDER=""
  stop_locker
}

# The test's user, with a password: xtrlock, slock and xscreensaver refuse
# to lock for a user without one. Its home is in $WORK. The copy of slock it
# runs is in a folder of the test's own directly in /tmp: $WORK may lie in a
# folder only root can enter (the whole suite's run folder), and a program
# the user cannot reach it cannot start. Made by the cases that need it,
# removed by each (and by the exit's clean-up whatever happens).
LOCK_HOME="$WORK/lock-home" LOCK_BIN=""
make_lock_user() {
  useradd --system --no-create-home --shell /usr/sbin/nologin "$LOCK_USER"
  echo "$LOCK_USER:$(head -c 18 /dev/urandom | base64)" | chpasswd
  chmod 711 "$WORK"
  mkdir -p "$LOCK_HOME"
  chown "$LOCK_USER" "$LOCK_HOME"
  LOCK_BIN=$(mktemp -d /tmp/tunzo-e2e-lock-bin.XXXXXX)
  chmod 755 "$LOCK_BIN"
  # slock as installed is set-group-id and cannot start here; a plain copy can.
  install -m 755 /usr/bin/slock "$LOCK_BIN/slock"
}
remove_lock_bin() { [ -z "$LOCK_BIN" ] || rm -rf "$LOCK_BIN"; LOCK_BIN=""; }
remove_lock_user() {
  end_lock_user_processes
  remove_lock_bin
  userdel "$LOCK_USER"
  local file
  for file in /etc/passwd /etc/group /etc/shadow /etc/gshadow; do
    expect_eq "the test user is gone from $file" 0 "$(grep -c "^$LOCK_USER:" "$file" || true)"
  done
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

case_i3lock() { locked_cases i3lock; }
case_xsecurelock() { locked_cases xsecurelock; }
case_xsecurelock_plain() { locked_cases xsecurelock-plain; }

# The lockers that need a user with a password.
case_xtrlock() { make_lock_user; locked_cases xtrlock; remove_lock_user; }
case_slock() { make_lock_user; locked_cases slock; remove_lock_user; }
case_xscreensaver() { make_lock_user; locked_cases xscreensaver; remove_lock_user; }

# A window mapped after xtrlock, with no window manager, lies above its
# one-pixel window and under every click point: still locked.
case_xtrlock_under_a_window() {
  make_lock_user
  prepare_run xtrlock-under-a-window 0
  start_locker xtrlock
  /usr/bin/python3 -c 'import tkinter; w = tkinter.Tk(); w.title("above xtrlock"); w.geometry("1280x1024+0+0"); w.mainloop()' &
  above_pid=$!
  wait_until 30 xdotool search --onlyvisible --name '^above xtrlock$' >/dev/null || fail "the window above xtrlock never came"
  run_tunzo
  expect_eq "xtrlock under a window: exit code" 1 "$(cat "$RUN/status")"
  expect_report "xtrlock under a window" "before line 1"
  kill "$above_pid" 2>/dev/null || true
  stop_locker
  remove_lock_user
}

# xscreensaver on two monitors side by side: one window each, none over
# the whole screen.
case_xscreensaver_two_monitors() {
  make_lock_user
  xrandr --setmonitor left 640/170x1024/270+0+0 screen >/dev/null
  xrandr --setmonitor right 640/170x1024/270+640+0 none >/dev/null
  expect_eq "two monitors" 2 "$(xrandr --listmonitors | head -n1 | awk '{print $2}')"
  LOCK_MONITORS=2 locked_cases xscreensaver xscreensaver-two-monitors
  xrandr --delmonitor right >/dev/null
  xrandr --delmonitor left >/dev/null
  remove_lock_user
}

run_cases "$@"
