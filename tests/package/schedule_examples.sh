# The scheduling examples the .deb ships, verified and run as cron runs
# them. Sourced by scripts/test-package.sh.

# The scheduling examples of the .deb in folder EXAMPLES, for PROGRAM (the
# installed /usr/bin/tunzo, or where the .deb was unpacked): the systemd
# units pass systemd-analyze verify and carry what a nightly run needs; the
# crontab line, run as cron runs it, performs the script of its folder.
check_schedule_examples() {  # check_schedule_examples EXAMPLES PROGRAM
  local examples=$1 program=$2 units="$work/units"
  # A private home and runtime folder (mode 0700, which verify demands).
  mkdir -p "$units" "$work/runtime" "$work/units-home"
  chmod 0700 "$work/runtime"
  # verify wants the program in place: where it is not installed, its copy
  # in the scratch root stands in.
  sed "s|^ExecStart=/usr/bin/tunzo |ExecStart=$program |" "$examples/tunzo-nightly.service" >"$units/tunzo-nightly.service"
  cp "$examples/tunzo-nightly.timer" "$units/"
  # Unknown keys and bad values are only warned about: any output fails.
  expect_eq "systemd-analyze --user verify passes the service and timer, silently" "" \
    "$(cd "$units" && HOME="$work/units-home" XDG_RUNTIME_DIR="$work/runtime" systemd-analyze --user verify \
      ./tunzo-nightly.service ./tunzo-nightly.timer 2>&1 || echo "exit code $?")"
  local line missing=""
  for line in Type=oneshot 'ExecStart=/usr/bin/tunzo /O' 'WorkingDirectory=%h/tunzo-jobs/nightly' \
    Environment=DISPLAY=:0 'Environment=XAUTHORITY=%h/.Xauthority' Environment=TUNZO_NO_BOX=1 KillMode=process; do
    grep -qxF "$line" "$examples/tunzo-nightly.service" || missing+=" [$line]"
  done
  expect_eq "the service runs tunzo /O in the script's folder, on the session's display, without a box, leaving its programs" \
    "" "$missing"
  # The system-service variant, its three commented lines taken in, as a
  # system unit: %h would be root's home there, so the paths that count (the
  # last of each) must be absolute, and the user named.
  local system_units="$work/system-units"
  mkdir -p "$system_units"
  sed 's/^#\(User=\|WorkingDirectory=\|Environment=XAUTHORITY=\)/\1/' "$units/tunzo-nightly.service" \
    >"$system_units/tunzo-nightly.service"
  cp "$examples/tunzo-nightly.timer" "$system_units/"
  expect_eq "systemd-analyze verify passes the system-service variant and the timer, silently" "" \
    "$(cd "$system_units" && systemd-analyze verify ./tunzo-nightly.service ./tunzo-nightly.timer 2>&1 ||
      echo "exit code $?")"
  expect_eq "the system-service variant: its user, and its folder and authority file as absolute paths" \
    "User=alice WorkingDirectory=/home/alice/tunzo-jobs/nightly Environment=XAUTHORITY=/home/alice/.Xauthority" \
    "$(for key in User= WorkingDirectory= Environment=XAUTHORITY=; do
      grep "^$key" "$system_units/tunzo-nightly.service" | tail -n1
    done | paste -sd' ')"
  expect_eq "the timer starts it at 02:00" "OnCalendar=*-*-* 02:00:00" "$(grep '^OnCalendar=' "$examples/tunzo-nightly.timer")"

  # The failure hook and the clean-up the service suggests, once uncommented,
  # pass verify too (with a unit of the user's for the hook to start).
  local hook missing_hints=""
  for hook in '#OnFailure=' '#ExecStopPost=-/usr/bin/pkill '; do
    grep -q "^$hook" "$examples/tunzo-nightly.service" || missing_hints+=" [$hook]"
  done
  expect_eq "the service carries a commented failure hook and clean-up" "" "$missing_hints"
  sed -i 's/^#OnFailure=/OnFailure=/; s/^#ExecStopPost=/ExecStopPost=/' "$units/tunzo-nightly.service"
  printf '[Service]\nType=oneshot\nExecStart=/bin/true\n' >"$units/tunzo-failed.service"
  expect_eq "systemd-analyze --user verify passes the service with its hook and clean-up uncommented" "" \
    "$(cd "$units" && HOME="$work/units-home" XDG_RUNTIME_DIR="$work/runtime" systemd-analyze --user verify \
      ./tunzo-nightly.service ./tunzo-nightly.timer 2>&1 || echo "exit code $?")"

  local entry
  entry=$(grep -v '^#' "$examples/tunzo.crontab" | grep -v '^$')
  expect_eq "the crontab holds one line, at 02:00 every day" "0 2 * * *" "$(cut -d' ' -f1-5 <<<"$entry")"
  local stamp='[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} '
  local job="$work/cron-home/tunzo-jobs/nightly" tools="$work/cron-tools"
  run_crontab_line "$entry" "$program" 0 "" "$tools/mark" 0 11 21 0 31 41 0 "" 0 51 61 0 71 81
  expect_eq "the crontab line performs the script: exit code and output" "0 " "$CRON_STATUS $CRON_OUTPUT"
  for _ in $(seq 300); do [ -s "$tools/started-in" ] && break; sleep 0.1; done
  expect_eq "the crontab line's run started the script's program" "$tools" "$(cat "$tools/started-in" 2>/dev/null)"
  expect_eq "the crontab line's run left the pointer at the fourth point" "505 246" "$(pointer_location)"
  check "the crontab line logs the exit code with the run's date and time" \
    grep -qxE "${stamp}exit code 0" "$job/tunzo.log"
  # A failed night: each line of the report is logged stamped, the headline
  # first, and the exit code is mailed (printed, as cron mails what a job prints).
  run_crontab_line "$entry" "$program" 0 "" "" 0 11 bad
  expect_eq "a failed crontab run: exit code and the line cron mails" \
    "0 tunzo /O in $job ended with exit code 1" "$CRON_STATUS $CRON_OUTPUT"
  expect_eq "a failed crontab run logs five lines, each stamped: the headline, the box's two lines, the context, the exit code" \
    "5 0" "$(wc -l <"$job/tunzo.log") $(grep -cvE "^$stamp" "$job/tunzo.log")"
  expect_eq "a failed crontab run's log begins with the line that says where and what, and ends with the exit code" \
    "tunzo: $job/TUNZO2.CFG line 6 (Y of the first click): 'bad' is not a valid integer value|exit code 1" \
    "$(sed -n '1p; $p' "$job/tunzo.log" | cut -d' ' -f3- | paste -sd'|')"
}

# Runs the crontab ENTRY's command as cron runs it: its \% made %, under
# /bin/sh -c, in the home folder, with cron's few variables alone (HOME,
# LOGNAME, SHELL, PATH), this test's display in place of :0 and PROGRAM for
# /usr/bin/tunzo. The job's folder is made anew with a script of the LINES
# given (each "$tools/mark" a program that notes where it started).
run_crontab_line() {  # run_crontab_line ENTRY PROGRAM LINE...
  local entry=$1 program=$2 home="$work/cron-home" tools="$work/cron-tools" command
  shift 2
  command=$(cut -d' ' -f6- <<<"$entry")
  command=${command//\\%/%}
  command=${command//DISPLAY=:0/DISPLAY=$DISPLAY}
  command=${command//\/usr\/bin\/tunzo/$program}
  rm -rf "$home" "$tools"
  mkdir -p "$home/tunzo-jobs/nightly" "$tools"
  printf '#!/bin/sh\npwd >started-in\n' >"$tools/mark"
  chmod +x "$tools/mark"
  printf '%s\n' "$@" >"$home/tunzo-jobs/nightly/TUNZO2.CFG"
  CRON_STATUS=0
  CRON_OUTPUT=$(cd "$home" && env -i HOME="$home" LOGNAME="$(id -un)" SHELL=/bin/sh PATH=/usr/bin:/bin \
    timeout 30 /bin/sh -c "$command" 2>&1) || CRON_STATUS=$?
}
