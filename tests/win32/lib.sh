# Shared by the Windows test scripts: Wine, Xvfb, paths and assertions.
# Source it; it defines functions and a few variables only.

WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-wineserver}
export WINEDEBUG=-all
# No Mono or Gecko installers popping up in a fresh prefix, and no debugger:
# a crash would otherwise start winedbg, which waits for ever with nobody to
# answer it (and under an emulator never ends at all). No menu builder
# either: it would copy the prefix's shortcuts (an installer's Start-menu
# entry) into this machine's own desktop menus.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=d;winemenubuilder.exe=d"

# Creates a fresh Wine prefix in directory $1 (which must not exist yet).
create_wine_prefix() {
  export WINEPREFIX=$1
  "$WINE" wineboot -i >/dev/null 2>&1 || true
  "$WINESERVER" -w
  [ -d "$WINEPREFIX/drive_c/windows" ] || { echo "cannot create a Wine prefix in $WINEPREFIX" >&2; return 1; }
  # Debian's 64-bit-only Wine leaves the prefix's font folder empty (the
  # 32-bit half of its set-up cannot run here), so "MS Sans Serif" would fall
  # back to a font of another size. Give it Wine's own fonts.
  local fonts
  for fonts in /usr/share/wine/fonts /usr/lib/wine/fonts; do
    [ -d "$fonts" ] && ln -sf "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
  done
  return 0
}

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private-xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/test-processes.sh"

# Gives a test script a folder of its own, $work, and marks every process
# it starts from then on with TUNZO_TEST_RUN=$work (see test-processes.sh;
# the script's exit trap ends them). TMPDIR (where Wine makes its
# wine-XXXXXX folders) and HOME lie inside the folder. Call it in the
# script's own shell, not in $(...).
own_test_folder() {  # own_test_folder NAME_PREFIX
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  mkdir -p "$work/tmp" "$work/home"
  export TUNZO_TEST_RUN=$work TMPDIR=$work/tmp HOME=$work/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
}

# Counts a finished case in the caller's passed or failed and prints its
# line; a failure shows the end of the case's log.
record_case() {  # record_case STATUS LABEL LOG
  if [ "$1" -eq 0 ]; then
    passed=$((passed + 1))
    echo "PASS $2"
  else
    failed=$((failed + 1))
    echo "FAIL $2"
    sed 's/^/    /' "$3" | tail -n 20
  fi
}

# Starts Xvfb on a free display and points DISPLAY at it. -noreset: without
# it the server resets whenever its last client goes (a Wine helper that
# placed the pointer and ended, say), and the reset puts the pointer back in
# the middle of the screen before the next program looks at it.
start_display() {
  start_private_xvfb /dev/null -noreset
}

stop_display() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}

# Ends every Wine process of the prefix and its wineserver.
stop_wine() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
}

# A Windows program under Wine, ended if it runs longer than a minute
# (and killed ten seconds later if it does not end then).
wine_run() { timeout -k 10 60 "$WINE" "$@"; }

# The Windows path of a Unix path (Wine's drive Z: is the root).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Puts the pointer at screen point ($1, $2) through Wine (window_probe.exe),
# which then knows where it is: after a move by xdotool alone, Wine may put
# it back where it last saw it. Needs $HELPERS.
# Returns once the X server shows it there too (20 s at most).
place_pointer() {
  wine_run "$HELPERS/window_probe.exe" cursor "$1" "$2" || return
  local deadline=$((SECONDS + 20))
  until [ "$(pointer_location)" == "$1 $2" ]; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# The pointer's screen position as "X Y", read from the X server.
pointer_location() {
  xdotool getmouselocation | sed -E 's/^x:([-0-9]+) y:([-0-9]+).*/\1 \2/'
}

# The main window's X window. The taskbar entry that owns it is a 1 x 1 X
# window that may bear the same name.
main_x_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Tunzo$'); do
    [ "$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')" -gt 1 ] && echo "$id" && return
  done
}

# A case ends at its first failed check: what follows builds on it.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/assert.sh"
ASSERT_FIRST_FAILURE_ENDS=1
# The Windows cases name the value first: expect_eq ACTUAL EXPECTED WHAT.
expect_eq() { assert_eq "$3" "$2" "$1"; }

# Waits up to $2 seconds (default 30: a time-out only a fault reaches, also
# under the emulator on a loaded machine) for file $1 to exist and be
# non-empty.
wait_for_file() {
  local i
  for i in $(seq $((${2:-30} * 20))); do
    [ -s "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

# Waits until the recording (output in record.out, started in the background
# as $record_pid) waits for click $1.
await_recorded_click() {
  local _
  for _ in $(seq 600); do
    tr -d '\r' <record.out | grep -q "^click $1 of 4: waiting" && return 0
    kill -0 "$record_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Gives the recording started in the background as $record_pid (TunzoCheck.exe
# --record, its output in record.out and record.err) its four clicks, each
# once it waits for it, at the points "X Y" given, and expects it to end with
# exit code 0; WHAT starts the message of a wrong one.
click_recorded_points() {  # click_recorded_points WHAT POINT POINT POINT POINT
  local what=$1 n=0 point
  shift
  for point in "$@"; do
    n=$((n + 1))
    await_recorded_click $n || fail "never waited for click $n: $(cat record.out record.err)"
    # shellcheck disable=SC2086
    xdotool mousemove $point click 1
  done
  local status=0
  wait "$record_pid" || status=$?
  expect_eq "$status" 0 "${what}exit code ($(cat record.err))"
}

# Sets the root window's property _TUNZO_TEST_MARK_N until the watch writing
# LOG (an xev reading property events) has logged "mark _TUNZO_TEST_MARK_N":
# a point by which the watch has read every earlier event. Each mark has a
# name of its own, so that a late copy of an earlier one is no sign.
mark_in_log() {  # mark_in_log LOG N
  local _
  for _ in $(seq 300); do
    grep -qx "mark _TUNZO_TEST_MARK_$2" "$1" 2>/dev/null && return 0
    xprop -root -f "_TUNZO_TEST_MARK_$2" 8s -set "_TUNZO_TEST_MARK_$2" 1
    sleep 0.1
  done
  return 1
}

# The processes of the running case (those carrying its mark) whose command
# line matches the extended regular expression; one line each.
processes_of_case_matching() {  # processes_of_case_matching REGEX
  local pids pid
  pids=$(marked_processes TUNZO_TEST_RUN "${TUNZO_TEST_RUN:-}")
  for pid in $pids; do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -E -- "$1" || true
  done
}

# A script file of exactly the lines given, each ended by CR LF.
write_script() {
  printf '%s\r\n' "$@" >TUNZO2.CFG
}

# The places of a box error_box.exe read (box.info) lie within the work area: the box, its
# button; the text shows in a view that holds it exactly ($1: Static when
# the box needed no fitting, Edit when it did).
expect_box_within_work_area() {
  local left top right bottom work_left work_top work_right work_bottom part
  IFS=, read -r work_left work_top work_right work_bottom < <(sed -n 's/^work_area=//p' box.info)
  for part in box button; do
    IFS=, read -r left top right bottom < <(sed -n "s/^$part=//p" box.info)
    [ "$left" -ge "$work_left" ] && [ "$top" -ge "$work_top" ] && [ "$right" -le "$work_right" ] &&
      [ "$bottom" -le "$work_bottom" ] || fail "the $part lies outside the work area: $(cat box.info)"
  done
  expect_eq "$(grep -E '^(shown_in|same_text)=' box.info)" "shown_in=$1"$'\nsame_text=1' "the view of the text"
}
