#!/usr/bin/env bash
# tunzo-check --schedule with a real systemd user manager: folder names a
# unit must carry exactly (an apostrophe, $, %, &, a backslash, spaces,
# non-ASCII, a long name) are read back through the manager itself, the
# timer is enabled (exit code 0), and --unschedule disables and removes it.
# The manager runs in a private mount namespace whose /run says systemd
# booted the machine (it refuses to start otherwise); where no namespace
# can be made the test says so and checks nothing.
source "$(dirname "$0")/lib.sh"
: "${TUNZO_CHECK:?path of the tunzo-check binary}"
export XDG_RUNTIME_DIR="$WORK/run" DISPLAY=:77 XAUTHORITY="$WORK/it's \$X 50% \\ auth"
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
UNITS="$XDG_CONFIG_HOME/systemd/user"
manager=/lib/systemd/systemd
if [ ! -x "$manager" ] || ! unshare -m --propagation private true 2>/dev/null; then
  echo "SKIPPED: no systemd user manager can run here (no $manager, or no private mount namespace)"
  finish
fi
unshare -m --propagation private sh -c \
  'mount -t tmpfs -o mode=755 tunzo-test /run && mkdir -p /run/systemd/system && exec "$0" --user' \
  "$manager" >"$WORK/manager.log" 2>&1 &
MANAGER_PID=$!
end_manager() { systemctl --user exit 2>/dev/null || kill "$MANAGER_PID" 2>/dev/null || true; wait "$MANAGER_PID" || true; }
# The manager is asked to leave before the rest ends.
trap 'status=$?; end_manager; (exit $status); cleanup' EXIT
wait_until 30 systemctl --user show-environment >/dev/null 2>&1 ||
  { fail "the user manager never answered: $(cat "$WORK/manager.log")"; finish; }

schedule() {  # schedule FOLDER ARG... : sets STATUS, output in $WORK/out.txt
  STATUS=0
  (cd "$1" && shift && "$TUNZO_CHECK" "$@") >"$WORK/out.txt" 2>&1 || STATUS=$?
}
shown() {  # shown UNIT PROPERTY: a list's entries one a line (systemd quotes them as a shell does)
  local value
  value=$(systemctl --user show -p "$2" --value "$1")
  eval "local entries=($value)"
  printf '%s\n' "${entries[@]}"
}

# Schedules the job in a folder of this name, reads its units back through
# the manager, and unschedules it.
scheduled_folder() {  # scheduled_folder NAME
  local name=$1 job="$WORK/jobs/$1" unit what
  mkdir -p "$job" && write_script "$job/TUNZO2.CFG" 0
  schedule "$job" --schedule 06:45 --shots
  unit=$(sed -n 's/^scheduled .* and \(tunzo-[^ ]*\)\.timer$/\1/p' "$WORK/out.txt")
  what="folder [${name:0:30}]"
  expect_eq "$what: exit code ($(cat "$WORK/out.txt"))" 0 "$STATUS"
  expect_eq "$what: the pictures' folder made, private" 700 "$(stat -c %a "$job/tunzo-shots" 2>&1)"
  expect_eq "$what: the timer is enabled" enabled "$(systemctl --user is-enabled "$unit.timer" 2>&1)"
  expect_eq "$what: WorkingDirectory as systemd reads it" "$job" \
    "$(systemctl --user show -p WorkingDirectory --value "$unit.service")"
  expect_eq "$what: Environment as systemd reads it" \
    "$(printf '%s\n' "DISPLAY=:77" "XAUTHORITY=$XAUTHORITY" TUNZO_NO_BOX=1 "TUNZO_TRACE=$job/tunzo-trace.txt" \
      "TUNZO_SHOTS=$job/tunzo-shots")" "$(shown "$unit.service" Environment)"
  expect_eq "$what: ExecStart's program" "$(dirname "$TUNZO_CHECK")/tunzo" \
    "$(systemctl --user show -p ExecStart --value "$unit.service" | sed -n 's/^{ path=\([^;]*\) ; .*/\1/p')"
  schedule "$job" --unschedule
  expect_eq "$what: unscheduled" 0 "$STATUS"
  expect_eq "$what: the timer is gone" "" "$(systemctl --user list-unit-files --no-legend "$unit.timer" 2>&1)"
  expect_eq "$what: no unit left" "" "$(ls -A "$UNITS" | grep -v timers.target.wants || true)"
}

case_quotes_and_specifiers() { scheduled_folder "it's \$HOME & 50% \\ off"; }
case_non_ascii() { scheduled_folder "$(printf 'caf\xc3\xa9 night')"; }
case_long_name() { scheduled_folder "$(printf 'n%.0s' $(seq 230))"; }

run_cases "$@"
