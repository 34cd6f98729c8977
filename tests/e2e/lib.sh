# Shared set-up for the end-to-end tests: a scratch folder, a private Xvfb on
# a free display, and assertions. Source it; it cleans up on exit.
set -euo pipefail

: "${TUNZO:?path of the tunzo binary}"
WORK=$(mktemp -d /tmp/tunzo-e2e.XXXXXX)
XVFB_PID=""
FAILURES=0

cleanup() {
  # Whatever the test started in the background ends with it.
  jobs -p | xargs -r kill 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private-xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x-desktop.sh"

# Starts Xvfb on the first free display and exports DISPLAY. The server
# keeps its state (the pointer) when the last program leaves it. Further
# options (another screen) go to Xvfb.
start_xvfb() {
  start_private_xvfb "$WORK/xvfb.log" -noreset "$@"
}

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

expect_eq() {  # expect_eq WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok: $1"; else fail "$1: expected [$2], got [$3]"; fi
}

# The screen point of a window's client area's top-left corner, "X Y".
client_corner() {  # client_corner WINDOW_ID
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
}

# Starts the tests' click recorder in the background, to log up to COUNT
# clicks in LOG (its window painted in COLOUR, 0xRRGGBB, when given), and
# waits until it is ready for them. Sets RECORDER_PID; fails when it never
# got ready.
start_click_recorder() {  # start_click_recorder LOG COUNT [COLOUR]
  "$CLICK_RECORDER" "$@" &
  RECORDER_PID=$!
  for _ in $(seq 100); do grep -q '^ready' "$1" 2>/dev/null && return 0; sleep 0.05; done
  return 1
}

# Writes a script file from its 17 lines, with CR LF line ends.
write_script() {  # write_script FILE LINE...
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$file"
}

finish() {
  if [ "$FAILURES" -eq 0 ]; then echo "PASSED"; exit 0; fi
  echo "$FAILURES check(s) failed"
  exit 1
}
