#!/usr/bin/env bash
# A display without the XTEST extension (some remote and nested X servers):
# in both modes tunzo says so at start, naming the display and XTEST, and
# ends with exit code 1 at once, before any step: no wait, no launch, no
# window (one shown would keep the process until the timeout).
source "$(dirname "$0")/lib.sh"
start_xvfb -extension XTEST
xdpyinfo -queryExtensions 2>/dev/null | grep -q XTEST && fail "the server still offers XTEST"

cd "$WORK"
# A script that would start a program at once and then wait ten seconds.
write_script TUNZO2.CFG 0 "" 'sh -c "touch launched"' 10000 1 2 0 3 4 0 "" 0 5 6 0 7 8

refused() {  # refused [MODE]
  local mode=${1:-interactive} status=0
  timeout 20 "$TUNZO" "$@" 2>"$WORK/stderr" || status=$?
  expect_eq "no XTEST [$mode]: exit code" 1 "$status"
  expect_eq "no XTEST [$mode]: the message" \
    "tunzo: the X display \"$DISPLAY\" offers no XTEST extension, through which Tunzo moves the pointer and clicks; nothing was done. Use an X server that offers it (most do; some remote and nested ones leave it out or are started without it)." \
    "$(cat "$WORK/stderr")"
  # A program started would still run, or have left its file: the run
  # has ended, and only the X server may be left with the test's mark.
  local marked
  marked=$(marked_processes TUNZO_TEST_RUN "$WORK")
  expect_eq "no XTEST [$mode]: nothing started" "" "$(ls launched 2>/dev/null; grep -vxF "$XVFB_PID" <<<"$marked" || true)"
}

case_unattended() { refused /O; }
case_interactive() { refused; }

run_cases "$@"
