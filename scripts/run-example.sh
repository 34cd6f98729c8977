#!/usr/bin/env bash
# Sets up what a fresh Debian machine lacks, builds tunzo, and performs the
# bundled example script (examples/TUNZO2.CFG) unattended. Its first launch
# starts a small click recorder, which reports where the four clicks landed.
# Without a display, a private Xvfb stands in for one.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh linux
cmake --preset linux >/dev/null
cmake --build --preset linux --target tunzo click_recorder >/dev/null

run=$(mktemp -d /tmp/tunzo-example.XXXXXX)
XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$run"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  source scripts/private-xvfb.sh
  start_private_xvfb /dev/null -noreset
  echo "No display: started Xvfb on $DISPLAY"
fi

cp examples/TUNZO2.CFG "$run/"
cp build/linux/tests/e2e/click_recorder "$run/"
cd "$run"
echo "Performing $root/examples/TUNZO2.CFG: tunzo /O"
status=0
"$root/build/linux/src/platform/x11/tunzo" /O || status=$?
for _ in $(seq 50); do [ "$(grep -c '^up' clicks.log 2>/dev/null)" == 4 ] && break; sleep 0.1; done
echo "tunzo ended with exit code $status."
echo "The click recorder saw these left clicks (screen pixels; the hidden window's client area starts at 434,165 with no window manager):"
awk '/^up/{printf "  click %d at (%s, %s)\n", ++n, $2, $3}' clicks.log
exit $status
