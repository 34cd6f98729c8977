# Shared set-up for the end-to-end tests: a scratch folder, a private Xvfb on
# a free display, and assertions. Source it first thing; it cleans up on exit.
#
# Each test runs in a session of its own and marks everything it starts with
# TUNZO_TEST_RUN=$WORK (scripts/test-processes.sh): on exit every process
# still carrying the mark ends, wherever it went (programs Tunzo launched in
# sessions of their own, programs under `timeout`), and the folder goes.
# HOME, the XDG folders and TMPDIR point into $WORK, so that what the
# programs under test and their helpers write (toolkit settings, a window
# manager's log) stays there too.
#
# A new test: `source "$(dirname "$0")/lib.sh"` first, then start_xvfb if
# it needs a display, work in $WORK, start programs in the background as it
# likes (no need to end them: the exit does), and wait with wait_until,
# wait_lines, wait_line, wait_window, wait_exact_window or pointer_reaches
# rather than sleep. Its cases are functions case_NAME, and it ends with
# run_cases (tests/lib/assert.sh holds the assertions).
set -euo pipefail

: "${TUNZO:?path of the tunzo binary}"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/test-processes.sh"
run_in_own_session "$0" "$@"

# The test file itself, found again by run_cases after the test changed folder.
TEST_FILE=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tunzo-e2e.XXXXXX")
export TUNZO_TEST_RUN=$WORK
mkdir -p "$WORK/home" "$WORK/tmp"
export HOME=$WORK/home TMPDIR=$WORK/tmp
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share \
  XDG_STATE_HOME=$HOME/.local/state
XVFB_PID=""

cleanup() {
  local status=$?
  trap - EXIT
  # Whatever the test started ends with it, then its X server.
  end_own_session
  jobs -p | xargs -r kill 2>/dev/null || true
  end_marked_processes TUNZO_TEST_RUN "$WORK"
  if [ -n "$XVFB_PID" ]; then { kill "$XVFB_PID"; wait "$XVFB_PID"; } 2>/dev/null || true; fi
  rm -rf "$WORK" || true
  exit "$status"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../lib/assert.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private-xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x-desktop.sh"

# Starts Xvfb on the first free display and exports DISPLAY. The server
# keeps its state (the pointer) when the last program leaves it. Further
# options (another screen) go to Xvfb.
start_xvfb() {
  start_private_xvfb "$WORK/xvfb.log" -noreset "$@"
}

# The screen point of a window's client area's top-left corner, "X Y".
client_corner() {  # client_corner WINDOW_ID
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
}

# Waits until a command succeeds, polling it; fails after SECONDS. Time-outs
# are generous on purpose: they end a test that hangs, and a loaded machine
# must not reach them.
wait_until() {  # wait_until SECONDS COMMAND...
  local deadline=$((SECONDS + $1))
  shift
  until "$@" 2>/dev/null; do
    [ $SECONDS -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# True when FILE holds at least COUNT lines matching REGEX.
file_has_lines() {  # file_has_lines FILE REGEX COUNT
  [ "$(grep -c -- "$2" "$1" 2>/dev/null)" -ge "$3" ]
}

# Waits until FILE holds at least COUNT lines matching REGEX (default: up to
# 30 s).
wait_lines() {  # wait_lines FILE REGEX COUNT [SECONDS]
  wait_until "${4:-30}" file_has_lines "$1" "$2" "$3"
}

# Waits until FILE holds a line that is exactly TEXT (default: up to 30 s).
wait_line() {  # wait_line FILE TEXT [SECONDS]
  wait_until "${3:-30}" grep -qxF -- "$2" "$1"
}

# Waits for a shown window named exactly NAME (xdotool's search ignores
# case: "^tunzo$" finds "Tunzo" too); prints its id.
exact_window() {  # exact_window NAME
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ] && { echo "$id"; return 0; }
  done
  return 1
}
wait_exact_window() {  # wait_exact_window NAME [SECONDS]
  local deadline=$((SECONDS + ${2:-30}))
  until exact_window "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# Waits until the pointer stands at X Y (up to 30 s), so that what moved it
# has been handled; prints where it stands then.
pointer_at() { [ "$(pointer_location)" == "$1 $2" ]; }  # pointer_at X Y
pointer_reaches() {  # pointer_reaches X Y
  wait_until 30 pointer_at "$1" "$2" || true
  pointer_location
}

# Starts the tests' click recorder in the background, to log up to COUNT
# clicks in LOG (its window painted in COLOUR, 0xRRGGBB, when given), and
# waits until it is ready for them. Sets RECORDER_PID; fails when it never
# got ready.
start_click_recorder() {  # start_click_recorder LOG COUNT [COLOUR]
  "$CLICK_RECORDER" "$@" &
  RECORDER_PID=$!
  wait_lines "$1" '^ready' 1
}

# Writes a script file from its 17 lines, with CR LF line ends.
write_script() {  # write_script FILE LINE...
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$file"
}

# Runs `tunzo /O` in the current folder for up to 60 s, with the VAR=VALUE
# words in its environment: its exit code in STATUS, what it wrote on
# standard error in $WORK/stderr.
run_unattended() {  # run_unattended [VAR=VALUE...]
  STATUS=0
  env "$@" timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || STATUS=$?
}

# Checks that the last run_unattended ended with exit code 0 and printed
# nothing.
expect_clean_run() {  # expect_clean_run WHAT
  expect_eq "$1: exit code" 0 "$STATUS"
  expect_eq "$1: nothing on standard error" "" "$(cat "$WORK/stderr")"
}

# For a variable that may only add a warning (TUNZO_TRACE, TUNZO_SHOTS):
# the run of the current script without it, with TUNZO_NO_BOX=1 so that an
# error ends it with no box; its exit code in WITHOUT, its standard error
# in $WORK/stderr-without. expect_as_without then checks that a
# run_unattended with it (and TUNZO_NO_BOX=1) ended the same way: the same
# exit code, and after its first line, the warning, the same words.
run_without_variable() {
  run_unattended TUNZO_NO_BOX=1
  WITHOUT=$STATUS
  mv "$WORK/stderr" "$WORK/stderr-without"
}
expect_as_without() {  # expect_as_without WHAT
  expect_eq "$1: the exit code of the run without it" "$WITHOUT" "$STATUS"
  expect_eq "$1: after the warning, what the run says without it" "$(cat "$WORK/stderr-without")" \
    "$(tail -n +2 "$WORK/stderr")"
}

# A test file of several cases defines each as a function case_NAME after
# its shared set-up and ends with `run_cases "$@"`: CTest registers every
# case as e2e.FILE.NAME and runs it alone (the file with NAME as its
# argument); with no argument the file runs all of them, in its order.
run_cases() {  # run_cases [NAME...]
  local names=("$@") name
  [ ${#names[@]} -gt 0 ] || mapfile -t names < <(sed -nE 's/^case_([a-z0-9_]+)\(\).*/\1/p' "$TEST_FILE")
  [ ${#names[@]} -gt 0 ] || fail "$(basename "$TEST_FILE") defines no case"
  for name in "${names[@]}"; do
    if declare -F "case_$name" >/dev/null; then
      echo "--- $name"
      "case_$name"
    else
      fail "$(basename "$TEST_FILE") has no case $name"
    fi
  done
  finish
}
