#!/usr/bin/env bash
# tunzo-check --record on a real X server: the points are taken from clicks
# that xdotool makes (each sent once the recorder says it waits for it),
# written into their lines with every other byte kept, the file replaced
# safely; a new script is made that tunzo /O then performs; stopping or a
# file that cannot be written leaves the file as it was.
source "$(dirname "$0")/lib.sh"
: "${TUNZO_CHECK:?path of the tunzo-check binary}"
start_xvfb
ORIGIN_X=434 ORIGIN_Y=165  # no window manager: the designed corner, no frame

# Starts a recording in the current folder (arguments go to tunzo-check)
# and sets RECORD_PID; its output goes to $WORK/record.out.
start_recording() {
  "$TUNZO_CHECK" --record "$@" >"$WORK/record.out" 2>"$WORK/record.err" &
  RECORD_PID=$!
}

# Waits until the recording says it waits for click N; false when it ended
# or 30 s passed first.
await_click() {  # await_click N
  for _ in $(seq 600); do
    grep -q "^click $1 of 4: waiting" "$WORK/record.out" && return 0
    kill -0 "$RECORD_PID" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Clicks each screen point "X Y" once the recording waits for it; then
# waits for the recording to end and sets RECORD_STATUS.
click_points() {  # click_points "X Y"...
  local n=0
  for point in "$@"; do
    n=$((n + 1))
    await_click "$n" || { fail "the recording never waited for click $n: $(cat "$WORK/record.err")"; break; }
    # shellcheck disable=SC2086
    xdotool mousemove $point click 1
  done
  RECORD_STATUS=0
  wait "$RECORD_PID" || RECORD_STATUS=$?
}

# The names in the current folder other than those given: what a write left.
leftovers() {  # leftovers NAME...
  local keep
  keep=$(printf '%s\n' "$@")
  ls -A | grep -vxF "$keep" | tr '\n' ' ' || true
}

# An existing CR LF script, for the cases that record into one, and what
# the clicks of click_points "444 175" "534 265" "434 165" "1000 900" make
# of it.
printf '0\r\nForm\r\n\r\n3000\r\nabc\r\n\r\n0\r\n1\r\n2\r\n0\r\n\r\n0\r\n$zz\r\n5\r\n0\r\n7\x1Akeep\r\n8\r\nline 18 stays\r\n\x1A' >"$WORK/original.cfg"
printf '0\r\nForm\r\n\r\n3000\r\n10\r\n10\r\n0\r\n100\r\n100\r\n0\r\n\r\n0\r\n0\r\n0\r\n0\r\n566\x1Akeep\r\n735\r\nline 18 stays\r\n\x1A' >"$WORK/expected.cfg"

# --- An existing CR LF script: only the point numbers change.
case_crlf_script() {
  mkdir -p "$WORK/crlf" && cd "$WORK/crlf"
  # Points that are no numbers (or empty) do not stop a recording; a wait
  # comes before the first click, and a press made during it counts for nothing.
  cp "$WORK/original.cfg" TUNZO2.CFG
  chmod 640 TUNZO2.CFG
  start_recording
  for _ in $(seq 200); do grep -q '^recording the points' "$WORK/record.out" && break; sleep 0.05; done
  xdotool mousemove 700 700 click 1  # during the wait of line 4
  early=$(grep -c '^click 1 of 4: waiting' "$WORK/record.out" || true)
  click_points "444 175" "534 265" "434 165" "1000 900"
  expect_eq "CR LF: exit code" 0 "$RECORD_STATUS"
  if [ "$early" -eq 0 ]; then
    expect_eq "a press during a wait counts for nothing" "click 1: client (10, 10), screen (444, 175), no window (the desktop)" \
      "$(grep '^click 1:' "$WORK/record.out")"
  fi
  cmp -s TUNZO2.CFG "$WORK/expected.cfg" && echo "ok: CR LF: the four points written, every other byte kept" ||
    fail "CR LF: file is $(od -c TUNZO2.CFG | head -20)"
  cmp -s TUNZO2.CFG.bak "$WORK/original.cfg" && echo "ok: CR LF: previous version kept" || fail "CR LF: backup differs"
  expect_eq "CR LF: mode kept" 640 "$(stat -c %a TUNZO2.CFG)"
  expect_eq "CR LF: no temporary file left" "" "$(leftovers TUNZO2.CFG TUNZO2.CFG.bak TUNZO2.WIN)"
  grep -q '^verdict: the run would complete' "$WORK/record.out" && echo "ok: CR LF: the plan printed after" ||
    fail "CR LF: no plan: $(cat "$WORK/record.out")"
}

# --- Stopped before the fourth click: Escape, then Ctrl-C.
case_stopped() {
  for stop in Escape Ctrl-C; do
    mkdir -p "$WORK/stop-$stop" && cd "$WORK/stop-$stop"
    cp "$WORK/original.cfg" TUNZO2.CFG
    start_recording
    click_points_then_stop() {
      await_click 1 && xdotool mousemove 500 500 click 1
      await_click 2 && xdotool mousemove 510 510 click 1
      await_click 3 || fail "$stop: never waited for click 3"
      if [ "$stop" = Escape ]; then xdotool key Escape; else kill -INT "$RECORD_PID"; fi
      RECORD_STATUS=0
      wait "$RECORD_PID" || RECORD_STATUS=$?
    }
    click_points_then_stop
    expect_eq "$stop after two clicks: exit code" 5 "$RECORD_STATUS"
    cmp -s TUNZO2.CFG "$WORK/original.cfg" && echo "ok: $stop: file as it was" || fail "$stop: file changed"
    expect_eq "$stop: nothing else written" "" "$(leftovers TUNZO2.CFG)"
    grep -q 'is as it was, nothing written' "$WORK/record.err" && echo "ok: $stop: says so" ||
      fail "$stop: message: $(cat "$WORK/record.err")"
  done
}

# --- No script: a new one that starts the command; tunzo /O then clicks the points.
case_new_script() {
  mkdir -p "$WORK/new/bin" && cd "$WORK/new"
  printf '#!/bin/sh\necho started >>"%s/started.log"\n' "$WORK" >bin/started.sh
  chmod +x bin/started.sh
  start_recording "$WORK/new/bin/started.sh --from \"the recording\""
  click_points "500 300" "600 320" "700 340" "800 360"
  expect_eq "new script: exit code" 0 "$RECORD_STATUS"
  expect_eq "new script: the command was started by the recording" 1 "$(wc -l <"$WORK/started.log")"
  expect_eq "new script: its lines" \
    "0||$WORK/new/bin/started.sh --from \"the recording\"|2000|66|135|1000|166|155|1000||0|266|175|1000|366|195|" \
    "$(tr '\n' '|' <TUNZO2.CFG)"
  expect_eq "new script: no backup, no temporary" "" "$(leftovers TUNZO2.CFG TUNZO2.WIN bin)"
  expect_eq "new script: mode from the umask" "$(printf '%o' $((0666 & ~0$(umask))))" "$(stat -c %a TUNZO2.CFG)"
  # The recording's clicks fell on the bare desktop, as its window file says;
  # the click recorder now stands there to read the run's clicks, which the
  # window check would rightly refuse: this run is the blind one.
  start_click_recorder "$WORK/clicks.log" 4 || fail "click recorder not ready"
  status=0
  TUNZO_GUARD=0 TUNZO_NO_BOX=1 timeout 60 "$TUNZO" /O || status=$?
  expect_eq "new script: tunzo /O exit code" 0 "$status"
  wait "$RECORDER_PID" 2>/dev/null || true
  expect_eq "new script: tunzo /O clicks the recorded points" "500 300|600 320|700 340|800 360|" \
    "$(awk '/^down/{printf "%s %s|", $2, $3}' "$WORK/clicks.log")"
}

# --- A file that cannot be replaced (immutable): exit code 4, untouched.
case_immutable_file() {
  mkdir -p "$WORK/locked" && cd "$WORK/locked"
  cp "$WORK/original.cfg" TUNZO2.CFG
  if chattr +i TUNZO2.CFG 2>/dev/null; then
    # The test's status is kept past the undoing: cleanup exits with what it finds in $?.
    trap 'status=$?; chattr -i "$WORK/locked/TUNZO2.CFG" 2>/dev/null; (exit $status); cleanup' EXIT
    start_recording
    click_points "500 500" "510 510" "520 520" "530 530"
    expect_eq "immutable file: exit code" 4 "$RECORD_STATUS"
    cmp -s TUNZO2.CFG "$WORK/original.cfg" && echo "ok: immutable file: as it was" || fail "immutable file: changed"
    grep -q "cannot write $WORK/locked/TUNZO2.CFG: .*; TUNZO2.CFG is as it was" "$WORK/record.err" &&
      echo "ok: immutable file: says so" || fail "immutable file: message: $(cat "$WORK/record.err")"
    expect_eq "immutable file: no temporary left" "" "$(leftovers TUNZO2.CFG TUNZO2.CFG.bak)"
    chattr -i TUNZO2.CFG
  else
    echo "skipped: immutable file (chattr +i needs root on a file system that has it)"
  fi
}

# --- A script reached through a symbolic link: the file it leads to is replaced, the link stays.
case_symbolic_link() {
  mkdir -p "$WORK/linked" "$WORK/kept" && cd "$WORK/linked"
  cp "$WORK/original.cfg" "$WORK/kept/job.cfg"
  ln -s ../kept/job.cfg TUNZO2.CFG
  start_recording
  click_points "444 175" "534 265" "434 165" "1000 900"
  expect_eq "symbolic link: exit code" 0 "$RECORD_STATUS"
  expect_eq "symbolic link: still a link" yes "$([ -L TUNZO2.CFG ] && echo yes || echo no)"
  cmp -s "$WORK/kept/job.cfg" "$WORK/expected.cfg" && echo "ok: symbolic link: the file it leads to has the points" ||
    fail "symbolic link: target is $(od -c "$WORK/kept/job.cfg" | head -5)"
}

# --- A shell command made into line 3 (--shell): the shell gets exactly the command, as sh -c
# given it directly in a twin folder shows; Enter at click 1 takes a place where no window stands.
case_shell_command() {
  for form in readable encoded; do
    mkdir -p "$WORK/shell-$form/twin" && cd "$WORK/shell-$form"
    case $form in
      readable)  # double-quoted words become single-quoted, the apostrophe as '\''
        command='printf "[%s]\n" "today'\''s" "two  spaces" back\\slash "a\\b" > got.txt && touch done'
        line3='sh -c "printf '\''[%s]\n'\'' '\''today'\''\'\'''\''s'\'' '\''two  spaces'\'' back\\slash '\''a\b'\'' > got.txt && touch done"' ;;
      encoded)  # a variable, a double quote the program must get: handed over encoded
        command='printf "[%s]\n" "$HOME" '\''say "hi"'\'' "a\"b" today\'\''s\ x on* > got.txt && touch done'
        line3='' ;;
    esac
    (cd twin && touch one two && sh -c "$command")
    touch one two
    start_recording --shell "$command"
    await_click 1 && xdotool key Return || fail "$form: never waited for click 1"
    await_click 2 && xdotool mousemove 500 300 click 1 || fail "$form: never waited for click 2"
    await_click 3 && xdotool mousemove 600 320 click 1 || fail "$form: never waited for click 3"
    await_click 4 && xdotool mousemove 700 340 click 1 || fail "$form: never waited for click 4"
    RECORD_STATUS=0
    wait "$RECORD_PID" || RECORD_STATUS=$?
    expect_eq "--shell $form: exit code" 0 "$RECORD_STATUS"
    cmp -s got.txt twin/got.txt && echo "ok: --shell $form: the recording's launch gave what sh -c gives" ||
      fail "--shell $form: got $(cat got.txt 2>&1), sh -c gave $(cat twin/got.txt)"
    [ -e done ] && echo "ok: --shell $form: the command after && ran" || fail "--shell $form: no done"
    [ -z "$line3" ] || expect_eq "--shell $form: line 3" "$line3" "$(sed -n 3p TUNZO2.CFG)"
    grep -qxF "line 3: $(sed -n 3p TUNZO2.CFG)" "$WORK/record.out" && grep -q '^  arguments: \["s\?h\?.*sh", "-c", ' "$WORK/record.out" &&
      echo "ok: --shell $form: line 3 and the shell's arguments shown" || fail "--shell $form: shown: $(head -3 "$WORK/record.out")"
    expect_eq "--shell $form: Enter took the bare corner" "click 1: client (845, 858), screen (1279, 1023), where no window stands now (Enter)" \
      "$(grep '^click 1:' "$WORK/record.out")"
    expect_eq "--shell $form: its points" "845|858|66|135" "$(sed -n '5p;6p;8p;9p' TUNZO2.CFG | tr '\n' '|' | sed 's/|$//')"
    # The unattended run starts the same line and gets the same.
    rm -f got.txt done
    status=0
    TUNZO_NO_BOX=1 timeout 60 "$TUNZO" /O || status=$?
    expect_eq "--shell $form: tunzo /O exit code" 0 "$status"
    cmp -s got.txt twin/got.txt && [ -e done ] && echo "ok: --shell $form: the run gave the same" ||
      fail "--shell $form: the run gave $(cat got.txt 2>&1)"
  done
}

# --- Enter at a click is kept from the window that has the keyboard focus (a dialog would take
# it for its default button); without a free place it says so and waits for a click.
case_enter_kept_from_focus() {
  mkdir -p "$WORK/enter" && cd "$WORK/enter"
  xev -name "key watch" -geometry 200x100+100+100 -event keyboard >"$WORK/xev.log" 2>&1 &
  XEV_PID=$!
  wait_window "^key watch$" >/dev/null || fail "xev never showed its window"
  xdotool mousemove 200 150  # no window manager: the keyboard follows the pointer
  wait_until 10 grep -q EnterNotify "$WORK/xev.log" || true
  start_recording true
  await_click 1 && xdotool key Return || fail "Enter: never waited for click 1"
  wait_until 30 grep -q '^click 1: client' "$WORK/record.out" || fail "Enter: not taken: $(cat "$WORK/record.out")"
  click_points_from_2() {
    local n=1
    for point in "$@"; do
      n=$((n + 1))
      await_click "$n" || { fail "Enter: never waited for click $n"; break; }
      # shellcheck disable=SC2086
      xdotool mousemove $point click 1
    done
    RECORD_STATUS=0
    wait "$RECORD_PID" || RECORD_STATUS=$?
  }
  click_points_from_2 "700 700" "710 710" "720 720"
  expect_eq "Enter: exit code" 0 "$RECORD_STATUS"
  expect_eq "Enter: the focused window never got it" 0 "$(grep -c 'keysym 0xff0d, Return' "$WORK/xev.log" || true)"
  xdotool mousemove 200 150 key Return  # the control: a Return it does get
  wait_until 10 grep -q 'keysym 0xff0d, Return' "$WORK/xev.log" && echo "ok: Enter: the window gets a Return outside the recording" ||
    fail "Enter: the key watch sees no Return at all: $(tail -5 "$WORK/xev.log")"
  kill "$XEV_PID" 2>/dev/null; wait "$XEV_PID" 2>/dev/null || true
}

# --- What is no script a person recorded is refused before the run, unread, and left as it was.
case_refused_files() {
  refused_case() {  # refused_case NAME MESSAGE: TUNZO2.CFG in the current folder is set up
    local status=0
    timeout 20 "$TUNZO_CHECK" --record >"$WORK/record.out" 2>"$WORK/record.err" </dev/null || status=$?
    expect_eq "$1: exit code" 4 "$status"
    grep -qF "TUNZO2.CFG is not recorded into: $2" "$WORK/record.err" && echo "ok: $1: says why" ||
      fail "$1: message: $(cat "$WORK/record.err")"
    expect_eq "$1: the run never started" "" "$(grep '^click' "$WORK/record.out" || true)"
  }
  mkdir -p "$WORK/fifo" && cd "$WORK/fifo"
  mkfifo TUNZO2.CFG
  refused_case "a FIFO" "it is a FIFO, not a regular file"
  expect_eq "a FIFO: still a FIFO, nothing beside it" "yes|" "$([ -p TUNZO2.CFG ] && echo yes)|$(leftovers TUNZO2.CFG)"
  mkdir -p "$WORK/device" && cd "$WORK/device"
  ln -s /dev/zero TUNZO2.CFG
  refused_case "a link to /dev/zero" "it is a device, not a regular file"
  mkdir -p "$WORK/large" && cd "$WORK/large"
  head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' '7' >TUNZO2.CFG
  refused_case "a file over 1 MB" "it holds more than 1024 KB"
  expect_eq "a file over 1 MB: as it was" "1048577|" "$(stat -c %s TUNZO2.CFG)|$(leftovers TUNZO2.CFG)"
  mkdir -p "$WORK/hardlink" && cd "$WORK/hardlink"
  cp "$WORK/original.cfg" TUNZO2.CFG
  ln TUNZO2.CFG "$WORK/other-name.cfg"
  refused_case "a hard-linked script" "it has 1 other hard link: the new file would part it from them"
  expect_eq "a hard-linked script: one file still" 2 "$(stat -c %h TUNZO2.CFG)"
  cmp -s TUNZO2.CFG "$WORK/original.cfg" && echo "ok: a hard-linked script: as it was" || fail "hard link: changed"
}

# --- Recorded by root for another user: the file stays theirs, with its mode.
case_recorded_for_another_user() {
  if [ "$(id -u)" = 0 ]; then
    OWNER=tunzo-rec-$$
    useradd --system --no-create-home --shell /usr/sbin/nologin --user-group "$OWNER"
    trap 'status=$?; userdel "$OWNER" 2>/dev/null; groupdel "$OWNER" 2>/dev/null; (exit $status); cleanup' EXIT
    mkdir -p "$WORK/owned" && cd "$WORK/owned"
    cp "$WORK/original.cfg" TUNZO2.CFG
    chown "$OWNER:$OWNER" TUNZO2.CFG
    chmod 2640 TUNZO2.CFG  # a set-group-id bit too: a change of owner would clear it
    start_recording
    click_points "444 175" "534 265" "434 165" "1000 900"
    expect_eq "another user's file: exit code" 0 "$RECORD_STATUS"
    expect_eq "another user's file: owner, group and mode kept" "$OWNER:$OWNER 2640" "$(stat -c '%U:%G %a' TUNZO2.CFG)"
    expect_eq "another user's file: the backup is theirs too" "$OWNER:$OWNER 2640" \
      "$(stat -c '%U:%G %a' TUNZO2.CFG.bak)"
    cmp -s TUNZO2.CFG "$WORK/expected.cfg" && echo "ok: another user's file: the points written" ||
      fail "another user's file: content"
    expect_eq "another user's file: no note" "" "$(cat "$WORK/record.err")"
    userdel "$OWNER"
    getent group "$OWNER" >/dev/null && groupdel "$OWNER"
    trap cleanup EXIT
    for file in /etc/passwd /etc/group /etc/shadow /etc/gshadow; do
      expect_eq "the test user is gone from $file" 0 "$(grep -c "^$OWNER:" "$file" || true)"
    done
  else
    echo "skipped: another user's file (needs root to make a user)"
  fi
}

# --- Usage: a command with a line end would shift every later line.
case_usage() {
  mkdir -p "$WORK/new" && cd "$WORK/new"
  status=0
  "$TUNZO_CHECK" --record $'xterm\n-e' 2>"$WORK/err.txt" || status=$?
  expect_eq "command with a line end: exit code" 2 "$status"
}

run_cases "$@"
