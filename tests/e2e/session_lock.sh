#!/usr/bin/env bash
# The login manager's lock of the user's graphical session (the lock of
# desktops whose locker X clients cannot see), from a stand-in logind on a
# private system bus: LockedHint false, the run makes its four clicks; true,
# it stops before line 1 with exit code 1, and the checker gives the same
# verdict. Either way the run asked.
source "$(dirname "$0")/lib.sh"
start_xvfb
BUS_PID=""
LOGIND_PID=""
session_cleanup() {
  [ -n "$LOGIND_PID" ] && kill "$LOGIND_PID" 2>/dev/null || true
  [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null || true
  cleanup
}
trap session_cleanup EXIT

cat >"$WORK/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$WORK/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow send_type="method_call"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow send_type="signal"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$WORK/bus.conf" --nofork --nopidfile --print-address=3 3>"$WORK/bus.address" \
  2>"$WORK/bus.log" &
BUS_PID=$!
for _ in $(seq 200); do [ -s "$WORK/bus.address" ] && break; sleep 0.05; done
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WORK/system_bus_socket"

echo false >"$WORK/hint"
/usr/bin/python3 "$(dirname "$0")/../helpers/fake_logind.py" "$WORK/logind.log" "$WORK/hint" 2>"$WORK/logind.err" &
LOGIND_PID=$!
for _ in $(seq 400); do grep -qx ready "$WORK/logind.log" 2>/dev/null && break; sleep 0.05; done
grep -qx ready "$WORK/logind.log" || fail "the stand-in logind never started: $(cat "$WORK/logind.err")"

mkdir -p "$WORK/run/tools"
cp "$CLICK_RECORDER" "$WORK/run/tools/recorder"
write_script "$WORK/run/TUNZO2.CFG" 0 "" "$WORK/run/tools/recorder clicks.log 4" 3000 10 20 0 30 40 0 "" 0 50 60 0 70 80
cd "$WORK/run"

# Unlocked: four clicks; the user's session looked up once, its hint read
# before the first step and before each click.
case_unlocked() {
  : >"$WORK/logind.log"
  status=0
  timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
  expect_eq "unlocked: exit code" 0 "$status"
  expect_eq "unlocked: nothing printed" "" "$(cat "$WORK/stderr")"
  for _ in $(seq 100); do [ "$(grep -c '^up' tools/clicks.log 2>/dev/null)" == 4 ] && break; sleep 0.1; done
  expect_eq "unlocked: four clicks" 4 "$(grep -c '^up' tools/clicks.log)"
  expect_eq "unlocked: the questions asked" "GetUser $(id -u);Get Display;Get LockedHint;Get LockedHint;Get LockedHint;Get LockedHint;Get LockedHint" \
    "$(paste -sd';' "$WORK/logind.log")"
}

# Locked: nothing launched, the report names the lock; the checker agrees.
case_locked() {
  rm -f tools/clicks.log
  echo true >"$WORK/hint"
  status=0
  timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
  message="The desktop is locked: clicks cannot reach any program."
  expect_eq "locked: exit code" 1 "$status"
  expect_eq "locked: the report" "$message;tunzo: $WORK/run/TUNZO2.CFG before line 1: $message" \
    "$(tail -n +2 "$WORK/stderr" | paste -sd';')"
  expect_eq "locked: nothing launched" "" "$(ls tools/clicks.log 2>/dev/null)"

  status=0
  verdict=$(timeout 60 "$TUNZO_CHECK" | grep '^verdict:') || status=$?
  expect_eq "checker: the same verdict" \
    "verdict: the desktop is locked now: a run would stop before line 1: EDesktopUnreachable: $message" "$verdict"
  status=0
  timeout 60 "$TUNZO_CHECK" --json >"$WORK/plan.json" || status=$?
  expect_eq "checker: exit code" 1 "$status"
  expect_eq "checker: JSON barrier and line" "locked 0" "$(jq -r '"\(.verdict.barrier) \(.verdict.error.line)"' "$WORK/plan.json")"
}

run_cases "$@"
