#!/usr/bin/env bash
# The login manager's lock of the user's graphical session (the lock of
# desktops whose locker X clients cannot see), from a stand-in logind on a
# private system bus: LockedHint false, the run makes its four clicks; true,
# it stops before line 1 with exit code 1, and the checker gives the same
# verdict. Either way the run asked. A session on another X display than the
# run's is not asked about: its lock does not stop the run. A bus that
# accepts the connection and never answers keeps neither the run nor the
# checker waiting: each says so once and goes on.
source "$(dirname "$0")/lib.sh"
start_xvfb
BUS_PID=""
LOGIND_PID=""
SILENT_PID=""
session_cleanup() {
  local status=$?
  [ -n "$SILENT_PID" ] && kill "$SILENT_PID" 2>/dev/null || true
  [ -n "$LOGIND_PID" ] && kill "$LOGIND_PID" 2>/dev/null || true
  [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null || true
  # The test's own status, not that of the last command here, is the exit code.
  set +e
  (exit "$status")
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
echo "$DISPLAY" >"$WORK/session-display"
/usr/bin/python3 "$(dirname "$0")/../helpers/fake_logind.py" "$WORK/logind.log" "$WORK/hint" "$WORK/session-display" \
  2>"$WORK/logind.err" &
LOGIND_PID=$!
for _ in $(seq 400); do grep -qx ready "$WORK/logind.log" 2>/dev/null && break; sleep 0.05; done
grep -qx ready "$WORK/logind.log" || fail "the stand-in logind never started: $(cat "$WORK/logind.err")"

mkdir -p "$WORK/run/tools"
cp "$CLICK_RECORDER" "$WORK/run/tools/recorder"
write_script "$WORK/run/TUNZO2.CFG" 0 "" "$WORK/run/tools/recorder clicks.log 4" 3000 10 20 0 30 40 0 "" 0 50 60 0 70 80
cd "$WORK/run"

# Unlocked: four clicks; the user's session looked up once, its hint read
# before the first step and before each click.
: >"$WORK/logind.log"
status=0
timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
expect_eq "unlocked: exit code" 0 "$status"
expect_eq "unlocked: nothing printed" "" "$(cat "$WORK/stderr")"
for _ in $(seq 100); do [ "$(grep -c '^up' tools/clicks.log 2>/dev/null)" == 4 ] && break; sleep 0.1; done
expect_eq "unlocked: four clicks" 4 "$(grep -c '^up' tools/clicks.log)"
hints="Get Session.LockedHint;Get Session.LockedHint;Get Session.LockedHint;Get Session.LockedHint;Get Session.LockedHint"
expect_eq "unlocked: the questions asked" "GetUser $(id -u);Get User.Display;Get Session.Display;$hints" \
  "$(paste -sd';' "$WORK/logind.log")"

# Locked: nothing launched, the report names the lock; the checker agrees.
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

# The locked session is the console's, on another display: the run on its
# own X server clicks as always, and never asks for that session's hint.
echo ":$((${DISPLAY#:} + 1000))" >"$WORK/session-display"
: >"$WORK/logind.log"
status=0
timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
expect_eq "another display locked: exit code" 0 "$status"
expect_eq "another display locked: nothing printed" "" "$(cat "$WORK/stderr")"
for _ in $(seq 100); do [ "$(grep -c '^up' tools/clicks.log 2>/dev/null)" == 4 ] && break; sleep 0.1; done
expect_eq "another display locked: four clicks" 4 "$(grep -c '^up' tools/clicks.log 2>/dev/null)"
expect_eq "another display locked: no hint asked for" "GetUser $(id -u);Get User.Display;Get Session.Display" \
  "$(paste -sd';' "$WORK/logind.log")"

# A bus that takes the connection and never says a word (not even to the
# authentication): the run and the checker go on after the second they give
# each step, and say once that the session's lock state could not be read.
/usr/bin/python3 -c '
import socket, sys, time
listener = socket.socket(socket.AF_UNIX)
listener.bind(sys.argv[1])
listener.listen(8)
print("ready", flush=True)
held = []
while True:
    held.append(listener.accept()[0])
' "$WORK/silent_socket" >"$WORK/silent.log" &
SILENT_PID=$!
for _ in $(seq 200); do grep -qx ready "$WORK/silent.log" 2>/dev/null && break; sleep 0.05; done
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WORK/silent_socket"
notice="tunzo: the session's lock state could not be read: the system bus did not answer within a second"
rm -f tools/clicks.log
status=0
started=$SECONDS
timeout 60 "$TUNZO" /O 2>"$WORK/stderr" || status=$?
# A second for the first step, the rest not asked again; far under the
# library's own limit of 90 s, whatever the load.
elapsed=$((SECONDS - started))
expect_eq "silent bus: exit code" 0 "$status"
expect_eq "silent bus: said once" "$notice" "$(cat "$WORK/stderr")"
[ "$elapsed" -lt 20 ] || fail "silent bus: the run took $elapsed s"
for _ in $(seq 100); do [ "$(grep -c '^up' tools/clicks.log 2>/dev/null)" == 4 ] && break; sleep 0.1; done
expect_eq "silent bus: four clicks" 4 "$(grep -c '^up' tools/clicks.log 2>/dev/null)"
status=0
started=$SECONDS
verdict=$(timeout 60 "$TUNZO_CHECK" 2>"$WORK/stderr" | grep '^verdict:') || status=$?
elapsed=$((SECONDS - started))
expect_eq "silent bus: the checker's verdict" "verdict: the run would complete" "$verdict"
expect_eq "silent bus: the checker said it once" "$notice" "$(cat "$WORK/stderr")"
[ "$elapsed" -lt 20 ] || fail "silent bus: the checker took $elapsed s"
finish
