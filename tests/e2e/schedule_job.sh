#!/usr/bin/env bash
# tunzo-check --schedule and --unschedule in a private HOME and
# XDG_RUNTIME_DIR (no user service manager answers there): the units are
# written, accepted by systemd-analyze, replaced when ours, refused when
# another folder's or hand-written unless --force, removed again; bad
# times, no DISPLAY and no script are refused with nothing written.
source "$(dirname "$0")/lib.sh"
: "${TUNZO_CHECK:?path of the tunzo-check binary}"
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run"
unset XDG_CONFIG_HOME
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export DISPLAY=:77 XAUTHORITY="$WORK/50% of .Xauthority"
UNITS="$HOME/.config/systemd/user"
mkdir -p "$WORK/jobs/nightly" "$WORK/other/nightly"
write_script "$WORK/jobs/nightly/TUNZO2.CFG" 0
write_script "$WORK/other/nightly/TUNZO2.CFG" 0

schedule() {  # schedule FOLDER ARG... : sets STATUS, output in $WORK/out.txt
  STATUS=0
  # shellcheck disable=SC2086
  (cd "$1" && shift && env ${SCHEDULE_ENV:-} "$TUNZO_CHECK" "$@") >"$WORK/out.txt" 2>&1 || STATUS=$?
}
units_listing() { { ls -A "$UNITS" 2>/dev/null || true; } | tr "\n" " "; }

case_lifecycle() {
  schedule "$WORK/jobs/nightly" --schedule 7:30
  expect_eq "schedule: exit code" 0 "$STATUS"
  expect_eq "schedule: the two units" "tunzo-nightly.service tunzo-nightly.timer " "$(units_listing)"
  service="$UNITS/tunzo-nightly.service" timer="$UNITS/tunzo-nightly.timer"
  expect_eq "schedule: service runs in the folder" "WorkingDirectory=$WORK/jobs/nightly" "$(grep ^WorkingDirectory= "$service")"
  expect_eq "schedule: the tunzo beside tunzo-check" "ExecStart=\"$(dirname "$TUNZO_CHECK")/tunzo\" /O" \
    "$(grep ^ExecStart= "$service")"
  expect_eq "schedule: session's display, its authority escaped, no box, programs left running" \
    "Environment=\"DISPLAY=:77\"|Environment=\"XAUTHORITY=$WORK/50%% of .Xauthority\"|Environment=TUNZO_NO_BOX=1|KillMode=process|" \
    "$(grep -E '^(Environment|KillMode)=' "$service" | tr '\n' '|')"
  expect_eq "schedule: daily at the time" "OnCalendar=*-*-* 07:30:00" "$(grep ^OnCalendar= "$timer")"
  if command -v systemd-analyze >/dev/null; then
    status=0
    systemd-analyze --user verify "$service" "$timer" >"$WORK/verify.txt" 2>&1 || status=$?
    expect_eq "schedule: systemd-analyze accepts the units: $(cat "$WORK/verify.txt")" 0 "$status"
    grep -q 'systemd-analyze --user verify accepts the units' "$WORK/out.txt" && echo "ok: schedule: says it checked" ||
      fail "schedule: no check said: $(cat "$WORK/out.txt")"
  fi
  grep -q '^  systemctl --user enable --now tunzo-nightly.timer$' "$WORK/out.txt" &&
    echo "ok: schedule: no manager here: the commands printed" || fail "schedule: commands: $(cat "$WORK/out.txt")"

  # Ours for the same folder: replaced.
  schedule "$WORK/jobs/nightly" --schedule 08:05
  expect_eq "reschedule: exit code" 0 "$STATUS"
  expect_eq "reschedule: the new time" "OnCalendar=*-*-* 08:05:00" "$(grep ^OnCalendar= "$timer")"

  # Another folder of the same name, and a hand-written unit: refused unless --force.
  cp "$service" "$WORK/service.before"
  schedule "$WORK/other/nightly" --schedule 09:00
  expect_eq "another folder's unit: exit code" 1 "$STATUS"
  grep -q -- '--force replaces it' "$WORK/out.txt" && echo "ok: another folder's unit: says --force" ||
    fail "another folder's unit: $(cat "$WORK/out.txt")"
  cmp -s "$service" "$WORK/service.before" && echo "ok: another folder's unit: kept" || fail "another folder's unit: changed"
  schedule "$WORK/other/nightly" --unschedule
  expect_eq "another folder's unit: not unscheduled from here" 1 "$STATUS"
  expect_eq "another folder's unit: still there" "tunzo-nightly.service tunzo-nightly.timer " "$(units_listing)"
  schedule "$WORK/other/nightly" --schedule 09:00 --force
  expect_eq "--force: exit code" 0 "$STATUS"
  expect_eq "--force: replaced" "WorkingDirectory=$WORK/other/nightly" "$(grep ^WorkingDirectory= "$service")"
  printf '[Unit]\nDescription=mine\n' >"$service"
  schedule "$WORK/other/nightly" --schedule 09:00
  expect_eq "hand-written unit: refused" 1 "$STATUS"
  expect_eq "hand-written unit: kept" "[Unit]" "$(head -1 "$service")"
  schedule "$WORK/other/nightly" --schedule 09:30 --force
  expect_eq "hand-written unit: --force replaces" "OnCalendar=*-*-* 09:30:00" "$(grep ^OnCalendar= "$timer")"

  # Unschedule: both units gone (and the timer's enabling link), twice is fine.
  mkdir -p "$UNITS/timers.target.wants"
  ln -s "$timer" "$UNITS/timers.target.wants/tunzo-nightly.timer"
  schedule "$WORK/other/nightly" --unschedule
  expect_eq "unschedule: exit code" 0 "$STATUS"
  expect_eq "unschedule: units and link removed" "timers.target.wants " "$(units_listing)$(ls -A "$UNITS/timers.target.wants")"
  schedule "$WORK/other/nightly" --unschedule
  expect_eq "unschedule again: exit code" 0 "$STATUS"
}

# Refusals: nothing written.
case_refusals() {
  refused() {  # refused NAME EXPECTED_STATUS FOLDER ARG...
    local name=$1 expected=$2
    shift 2
    local before
    before=$(units_listing)
    schedule "$@"
    expect_eq "$name: exit code" "$expected" "$STATUS"
    expect_eq "$name: nothing written" "$before" "$(units_listing)"
  }
  for bad in 24:00 7:60 7 07:5 " 7:00" ""; do refused "bad time [$bad]" 2 "$WORK/jobs/nightly" --schedule "$bad"; done
  refused "no time" 2 "$WORK/jobs/nightly" --schedule
  SCHEDULE_ENV="-u DISPLAY" refused "no DISPLAY" 1 "$WORK/jobs/nightly" --schedule 07:00
  grep -q 'DISPLAY is not set' "$WORK/out.txt" && echo "ok: no DISPLAY: says so" || fail "no DISPLAY: $(cat "$WORK/out.txt")"
  mkdir -p "$WORK/empty"
  refused "no script in the folder" 1 "$WORK/empty" --schedule 07:00
}

run_cases "$@"
