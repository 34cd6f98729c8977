#!/usr/bin/env bash
# "tunzo --help" and "tunzo --version" print a text and exit 0 without
# creating any window, and without needing a display at all; a near miss
# such as "--HELP" opens the window as before. Windows are watched from
# outside: xev on the root window sees every top-level window created or
# mapped, however briefly.
source "$(dirname "$0")/lib.sh"
version=$(sed -n 's/^project(Tunzo VERSION \([0-9][0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
start_xvfb
cd "$WORK"

# Starts xev on the root window and waits until it reports events, proven
# by a property change of our own.
watch_root() {
  if [ -n "${XEV_PID:-}" ]; then kill "$XEV_PID" 2>/dev/null || true; wait "$XEV_PID" 2>/dev/null || true; fi
  : >"$WORK/xev.log"
  xev -root -event substructure -event property >"$WORK/xev.log" 2>&1 &
  XEV_PID=$!
  mark_root_and_wait 1
}
mark_root_and_wait() {  # mark_root_and_wait COUNT: waits for the COUNT-th mark
  local deadline=$((SECONDS + 30))
  while [ "$(grep -c '^PropertyNotify' "$WORK/xev.log")" -lt "$1" ] && [ $SECONDS -lt $deadline ]; do
    xprop -root -f _TUNZO_TEST_MARK 8s -set _TUNZO_TEST_MARK "$1"
    sleep 0.1
  done
}
windows_seen() {  # the windows created or mapped since the watch began
  grep -cE '^(CreateNotify|MapNotify)' "$WORK/xev.log" || true
}

# --help and --version print their text, with no window.
case_no_window() {
  watch_root
  marks=1
  for case in "--help|^Usage: tunzo /O " "--version|^tunzo $version\$" "--help /O|^Usage: tunzo /O "; do
    arguments=${case%%|*} expected=${case#*|}
    status=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    timeout 10 "$TUNZO" $arguments >"$WORK/out" 2>"$WORK/err" || status=$?
    expect_eq "[$arguments] exit code" 0 "$status"
    expect_eq "[$arguments] first line" yes "$(head -n1 "$WORK/out" | grep -qE "$expected" && echo yes || cat "$WORK/out")"
    expect_eq "[$arguments] nothing on standard error" "" "$(cat "$WORK/err")"
  done
  expect_eq "the usage names the manual page" yes "$("$TUNZO" --help | grep -q 'man tunzo' && echo yes || echo no)"
  marks=$((marks + 1))
  mark_root_and_wait "$marks"
  expect_eq "no window created or mapped for --help and --version" 0 "$(windows_seen)"
}

# Without any display, as over ssh or in a build script.
case_no_display() {
  status=0
  output=$(env -u DISPLAY timeout 10 "$TUNZO" --version 2>&1) || status=$?
  expect_eq "--version without a display" "0 tunzo $version" "$status $output"
}

# A text that cannot be written is a failure, said on standard error.
case_full_disk() {
  status=0
  timeout 10 "$TUNZO" --help >/dev/full 2>"$WORK/err" || status=$?
  expect_eq "--help into a full disk: exit code" 1 "$status"
  expect_eq "--help into a full disk: says so" yes "$(grep -q 'cannot write' "$WORK/err" && echo yes || cat "$WORK/err")"
}

# Near misses keep their old meaning: the window opens (which also proves
# that the watch sees a window when there is one).
case_near_misses() {
  watch_root
  for arguments in "--HELP" "-h" "x --version"; do
    # shellcheck disable=SC2086
    timeout 60 "$TUNZO" $arguments &
    pid=$!
    window=$(wait_window '^Tunzo$') || { fail "[$arguments] window not shown"; continue; }
    "$CLOSE_WINDOW" "$window"
    status=0
    wait "$pid" || status=$?
    expect_eq "[$arguments] opens the window, exit code after closing" 0 "$status"
  done
  expect_eq "the watch saw those windows" yes "$([ "$(windows_seen)" -gt 0 ] && echo yes || echo no)"
  kill "$XEV_PID" 2>/dev/null || true
}

run_cases "$@"
