#!/usr/bin/env bash
# tunzo-check --schedule and --unschedule in a private HOME and
# XDG_RUNTIME_DIR (no user service manager answers there): the units are
# written, accepted by systemd-analyze, replaced when ours, refused when
# another folder's or hand-written unless --force, and always when a link
# (a masked unit), removed again; without a manager the exit code says so
# and the crontab line it prints runs the job as cron would; bad times,
# folder names a unit cannot hold, no DISPLAY and no script are refused
# with nothing written. Where a user manager can run (a private mount
# namespace), it reads the values back.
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
units_listing() { ls -A "$UNITS" 2>/dev/null | tr '\n' ' '; }

schedule "$WORK/jobs/nightly" --schedule 7:30
expect_eq "schedule: exit code: in place, but no manager runs it" 6 "$STATUS"
expect_eq "schedule: the two units" "tunzo-nightly.service tunzo-nightly.timer " "$(units_listing)"
service="$UNITS/tunzo-nightly.service" timer="$UNITS/tunzo-nightly.timer"
expect_eq "schedule: service runs in the folder" "WorkingDirectory=$WORK/jobs/nightly" "$(grep ^WorkingDirectory= "$service")"
expect_eq "schedule: the tunzo beside tunzo-check" "ExecStart=\"$(dirname "$TUNZO_CHECK")/tunzo\" /O" \
  "$(grep ^ExecStart= "$service")"
expect_eq "schedule: session's display, its authority escaped, no box, a trace, programs left running" \
  "Environment=\"DISPLAY=:77\"|Environment=\"XAUTHORITY=$WORK/50%% of .Xauthority\"|Environment=\"TUNZO_NO_BOX=1\"|Environment=\"TUNZO_TRACE=$WORK/jobs/nightly/tunzo-trace.txt\"|KillMode=process|" \
  "$(grep -E '^(Environment|KillMode)=' "$service" | tr '\n' '|')"
expect_eq "schedule: daily at the time" "OnCalendar=*-*-* 07:30:00" "$(grep ^OnCalendar= "$timer")"
if command -v systemd-analyze >/dev/null; then
  status=0
  systemd-analyze --user verify "$service" "$timer" >"$WORK/verify.txt" 2>&1 || status=$?
  expect_eq "schedule: systemd-analyze accepts the units: $(cat "$WORK/verify.txt")" 0 "$status"
  grep -q 'systemd-analyze --user verify accepts the units' "$WORK/out.txt" && echo "ok: schedule: says it checked" ||
    fail "schedule: no check said: $(cat "$WORK/out.txt")"
fi
grep -q 'nothing will run them until one does' "$WORK/out.txt" && grep -q 'loginctl enable-linger' "$WORK/out.txt" &&
  grep -q 'systemctl --user enable --now tunzo-nightly.timer$' "$WORK/out.txt" &&
  echo "ok: schedule: no manager here: says so and how to start one" || fail "schedule: no manager: $(cat "$WORK/out.txt")"
expect_eq "schedule: no verify folder left anywhere" "" "$(ls -A "$TMPDIR")"
SCHEDULE_ENV="-u XDG_RUNTIME_DIR" schedule "$WORK/jobs/nightly" --schedule 7:30
expect_eq "no XDG_RUNTIME_DIR: exit code" 6 "$STATUS"
expect_eq "no XDG_RUNTIME_DIR: no folder left in the temporary folder or beside the units" \
  " tunzo-nightly.service tunzo-nightly.timer " "$(ls -A "$TMPDIR") $(units_listing)"

# The crontab line, run as cron runs it: the command after the five time
# fields, \% made %, given to /bin/sh -c with cron's environment only.
cron_line=$(grep -A1 'crontab -e' "$WORK/out.txt" | tail -1 | sed 's/^  //')
expect_eq "crontab line: daily at the time" "30 7 * * * " "$(cut -d' ' -f1-5 <<<"$cron_line") "
cron_command=$(cut -d' ' -f6- <<<"$cron_line" | sed 's/\\%/%/g')
start_xvfb
mkdir -p "$WORK/cron/it's 50% \\ \$HOME"
cron_job="$WORK/cron/it's 50% \\ \$HOME"
write_script "$cron_job/TUNZO2.CFG" 0 "" 'sh -c "pwd > launched.txt"' 0 10 20 0 30 40 0 "" 0 50 60 0 70 80
schedule "$cron_job" --schedule 23:59
expect_eq "crontab folder: exit code" 6 "$STATUS"
cron_line=$(grep -A1 'crontab -e' "$WORK/out.txt" | tail -1 | sed 's/^  //')
cron_command=$(cut -d' ' -f6- <<<"$cron_line" | sed 's/\\%/%/g')
status=0
(cd "$HOME" && env -i HOME="$HOME" LOGNAME="$(id -un)" SHELL=/bin/sh PATH=/usr/bin:/bin TUNZO_TEST_RUN="$WORK" \
  timeout 60 /bin/sh -c "$cron_command") || status=$?
expect_eq "crontab line: the run's exit code ($(cat "$cron_job/tunzo.log" 2>/dev/null))" 0 "$status"
expect_eq "crontab line: the launch ran in the job folder" "$cron_job" "$(cat "$cron_job/launched.txt" 2>/dev/null)"
grep -q '^trace [0-9.]* start ' "$cron_job/tunzo-trace.txt" && echo "ok: crontab line: the trace is in the folder" ||
  fail "crontab line: no trace in $cron_job"
schedule "$cron_job" --unschedule
expect_eq "crontab folder: unscheduled" 0 "$STATUS"
export DISPLAY=:77

# Ours for the same folder: replaced.
schedule "$WORK/jobs/nightly" --schedule 08:05
expect_eq "reschedule: exit code" 6 "$STATUS"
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
expect_eq "--force: exit code" 6 "$STATUS"
expect_eq "--force: replaced" "WorkingDirectory=$WORK/other/nightly" "$(grep ^WorkingDirectory= "$service")"
printf '[Unit]\nDescription=mine\n' >"$service"
schedule "$WORK/other/nightly" --schedule 09:00
expect_eq "hand-written unit: refused" 1 "$STATUS"
expect_eq "hand-written unit: kept" "[Unit]" "$(head -1 "$service")"
schedule "$WORK/other/nightly" --schedule 09:30 --force
expect_eq "hand-written unit: --force replaces" "OnCalendar=*-*-* 09:30:00" "$(grep ^OnCalendar= "$timer")"

# A masked unit is a link (to /dev/null, here to a file of the test's own):
# refused with --force too, never written through, and not removed.
printf 'mine\n' >"$WORK/mine.timer"
cp "$service" "$WORK/service.before"
ln -sf "$WORK/mine.timer" "$timer"
for args in "--schedule 10:00" "--schedule 10:00 --force" "--unschedule"; do
  # shellcheck disable=SC2086
  schedule "$WORK/other/nightly" $args
  expect_eq "masked unit, $args: exit code" 1 "$STATUS"
  grep -q 'tunzo-nightly.timer is not a regular file' "$WORK/out.txt" && echo "ok: masked unit, $args: says why" ||
    fail "masked unit, $args: $(cat "$WORK/out.txt")"
  [[ $args != *--force* ]] || grep -q -- '--force does not replace it' "$WORK/out.txt" ||
    fail "masked unit, $args: --force's refusal not said: $(cat "$WORK/out.txt")"
  expect_eq "masked unit, $args: the link's target untouched" "mine" "$(cat "$WORK/mine.timer")"
  [ -L "$timer" ] && cmp -s "$service" "$WORK/service.before" && echo "ok: masked unit, $args: both units kept" ||
    fail "masked unit, $args: a unit changed"
done
rm "$timer"
# A FIFO is no unit either: refused without being opened (a read would wait).
mv "$service" "$WORK/service.kept" && mkfifo "$service"
SCHEDULE_ENV="timeout 20" schedule "$WORK/other/nightly" --schedule 10:00 --force
expect_eq "a FIFO for the service: refused at once" 1 "$STATUS"
rm "$service" && mv "$WORK/service.kept" "$service"
schedule "$WORK/other/nightly" --schedule 09:30 --force
expect_eq "link gone: scheduled again" 6 "$STATUS"

# Unschedule: both units gone (and the timer's enabling link), twice is fine.
mkdir -p "$UNITS/timers.target.wants"
ln -s "$timer" "$UNITS/timers.target.wants/tunzo-nightly.timer"
schedule "$WORK/other/nightly" --unschedule
expect_eq "unschedule: exit code" 0 "$STATUS"
expect_eq "unschedule: units and link removed" "timers.target.wants " "$(units_listing)$(ls -A "$UNITS/timers.target.wants")"
schedule "$WORK/other/nightly" --unschedule
expect_eq "unschedule again: exit code" 0 "$STATUS"

# Refusals: nothing written.
refused() {  # refused NAME EXPECTED_STATUS FOLDER ARG...
  local name=$1 expected=$2
  shift 2
  schedule "$@"
  expect_eq "$name: exit code" "$expected" "$STATUS"
  expect_eq "$name: nothing written" "timers.target.wants " "$(units_listing)"
}
for bad in 24:00 7:60 7 07:5 " 7:00" ""; do refused "bad time [$bad]" 2 "$WORK/jobs/nightly" --schedule "$bad"; done
refused "no time" 2 "$WORK/jobs/nightly" --schedule
for bad in "job " "job\\"; do
  mkdir -p "$WORK/names/$bad" && write_script "$WORK/names/$bad/TUNZO2.CFG" 0
  refused "folder [$bad]" 1 "$WORK/names/$bad" --schedule 07:00
  grep -q 'cannot be written exactly in a unit file' "$WORK/out.txt" && echo "ok: folder [$bad]: says why" ||
    fail "folder [$bad]: $(cat "$WORK/out.txt")"
done
SCHEDULE_ENV="-u DISPLAY" refused "no DISPLAY" 1 "$WORK/jobs/nightly" --schedule 07:00
grep -q 'DISPLAY is not set' "$WORK/out.txt" && echo "ok: no DISPLAY: says so" || fail "no DISPLAY: $(cat "$WORK/out.txt")"
mkdir -p "$WORK/empty"
refused "no script in the folder" 1 "$WORK/empty" --schedule 07:00
finish
