#!/usr/bin/env bash
# The Linux build under a Wayland compositor, through XWayland, on real
# parts: a Debian 13 root (tests/wayland/make-root.sh) runs weston headless,
# an XWayland that hands XTest input on to an emulated-input server, and the
# tests' recorder (tests/wayland/eis_recorder.c) as that server. The host's
# tunzo reaches XWayland through its abstract X socket; the recorder's log
# shows what the compositor would have been handed.
#
# Mounts /proc and /dev inside the root for its length and takes them away
# again on any exit. Ends with "=== wayland: N passed, M failed".
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/x-desktop.sh
source scripts/test-processes.sh

scripts/install-deps.sh linux wayland
cmake --preset linux >/dev/null
cmake --build --preset linux --target tunzo warp_pointer send_click >/dev/null
TUNZO=$PWD/build/linux/src/platform/x11/tunzo
WARP=$PWD/build/linux/tests/e2e/warp_pointer
SEND_CLICK=$PWD/build/linux/tests/e2e/send_click
WIDTH=1280 HEIGHT=1024

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A bed that cannot be set up is one failure, with the reason.
setup_failed() {  # setup_failed WHAT [LOG]
  echo "FAIL: $1"
  [ -n "${2:-}" ] && [ -f "$2" ] && tail -n 20 "$2"
  echo "=== wayland: 0 passed, 1 failed"
  exit 1
}

[ "$(id -u)" -eq 0 ] || setup_failed "needs root (it makes a root file system, mounts in it and enters it)"
started=$(now_ms)
ROOT=$(tests/wayland/make-root.sh) || setup_failed "the Debian 13 root could not be made"
echo "measured: root ready in $((($(now_ms) - started))) ms"

# The bed's own folder inside the root; seen from the host as $ROOT$BED.
BED=$(mktemp -d "$ROOT/tmp/bed.XXXXXX")
BED=${BED#"$ROOT"}
HOST_WORK=$(mktemp -d "${TMPDIR:-/tmp}/tunzo-wayland.XXXXXX")
# What the host's programs start carries the suite's mark, and ends with it;
# they keep their temporary files and settings in the suite's folder.
mkdir -p "$HOST_WORK/tmp" "$HOST_WORK/home"
export TUNZO_TEST_RUN=$HOST_WORK TMPDIR=$HOST_WORK/tmp HOME=$HOST_WORK/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
mounts_before=$(findmnt -rn -o TARGET | grep -c "^$ROOT/" || true)
PIDS=()

cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  end_marked_processes TUNZO_TEST_RUN "$HOST_WORK"
  umount "$ROOT/dev" 2>/dev/null || true
  umount "$ROOT/proc" 2>/dev/null || true
  rm -rf --one-file-system "${ROOT:?}$BED" "$HOST_WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# XWayland reads each X client's command line from /proc to name its
# emulated-input connection.
mount -t proc proc "$ROOT/proc"
mount --bind /dev "$ROOT/dev"

# Runs a program in the root with a clean environment: "${IN_ROOT[@]}"
# [ENV=VALUE...] PROGRAM ARGUMENT... (an array, not a function, so that $! of
# a program started in the background is the program itself).
IN_ROOT=(chroot "$ROOT" /usr/bin/env -i PATH=/usr/bin:/bin HOME="$BED" XDG_RUNTIME_DIR="$BED/run"
  TUNZO_TEST_RUN="$HOST_WORK" ${TUNZO_SUITE_RUN:+TUNZO_SUITE_RUN="$TUNZO_SUITE_RUN"})
wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  until "$@" 2>/dev/null; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

mkdir -m 0700 "$ROOT$BED/run"
cp tests/wayland/eis_recorder.c "$ROOT$BED/"
"${IN_ROOT[@]}" sh -c "gcc -O2 -Wall -Wextra -Werror -o $BED/eis_recorder $BED/eis_recorder.c \$(pkg-config --cflags --libs libeis-1.0)" ||
  setup_failed "the recorder did not build"

# Order matters: XWayland looks for the emulated-input socket on its first
# XTest request and, finding none, never tries again.
bed_started=$(now_ms)
LOG=$ROOT$BED/eis.log
"${IN_ROOT[@]}" "$BED/eis_recorder" "$BED/run/eis-0" "$BED/eis.log" "$WIDTH" "$HEIGHT" &
PIDS+=($!)
wait_for 30 test -S "$ROOT$BED/run/eis-0" || setup_failed "the recorder did not start"
# The kiosk shell and no input method: weston starts no helper programs of
# its own, which would outlive it.
printf '[core]\nshell=kiosk\n[input-method]\npath=\n' >"$ROOT$BED/weston.ini"
"${IN_ROOT[@]}" weston --config="$BED/weston.ini" --backend=headless --renderer=noop --width="$WIDTH" \
  --height="$HEIGHT" --socket=tunzo-wl --idle-time=0 --log="$BED/weston.log" 2>"$HOST_WORK/weston.err" &
PIDS+=($!)
wait_for 30 test -S "$ROOT$BED/run/tunzo-wl" || setup_failed "weston did not start" "$ROOT$BED/weston.log"
# XWayland takes the first display number it can listen on and names it on
# fd 7. The host shares the root's network, so a number whose abstract
# socket a host server holds is skipped, and host clients reach XWayland
# through its own abstract socket.
"${IN_ROOT[@]}" WAYLAND_DISPLAY=tunzo-wl LIBEI_SOCKET="$BED/run/eis-0" Xwayland -displayfd 7 -rootless -noreset \
  -nolisten tcp 7>"$HOST_WORK/display" >"$HOST_WORK/xwayland.log" 2>&1 &
PIDS+=($!)
wait_for 30 test -s "$HOST_WORK/display" || setup_failed "XWayland did not start" "$HOST_WORK/xwayland.log"
export DISPLAY=":$(head -n1 "$HOST_WORK/display")"
wait_for 30 xdpyinfo -display "$DISPLAY" >/dev/null || setup_failed "XWayland did not start" "$HOST_WORK/xwayland.log"
echo "measured: recorder, weston and XWayland up in $((($(now_ms) - bed_started))) ms (display $DISPLAY)"

source tests/lib/assert.sh
# The recorder's pointer events since line FROM, without time stamps and
# frames, joined with ";".
events_since() {  # events_since FROM
  tail -n +"$(($1 + 1))" "$LOG" | awk '$2 == "motion" || $2 == "button" {$1 = ""; sub(/^ /, ""); print}' | paste -sd';'
}
has_events() { [ -n "$(events_since "$1")" ]; }  # has_events FROM
has_releases() { [ "$(tail -n +"$(($1 + 1))" "$LOG" | grep -c ' release$')" -ge "$2" ]; }  # has_releases FROM COUNT
wait_releases() {  # wait_releases FROM COUNT: until COUNT releases came
  wait_for 30 has_releases "$1" "$2"
}
case_time() { echo "measured: $1 in $((($(now_ms) - $2))) ms"; }
clicks() {  # the recorder's line for a move to (X, Y) and a left click there
  echo "motion abs $1.0 $2.0;button 0x110 press;button 0x110 release"
}

# 1. A core warp moves the pointer that X clients see, and reaches nothing:
# checked once the next case's events have come, which would have followed
# any of the warp's.
case_started=$(now_ms)
warp_from=$(wc -l <"$LOG")
"$WARP" 100 100 || true
expect_eq "a core warp moves XWayland's own pointer" "x:100 y:100" "$(xdotool getmouselocation | cut -d' ' -f1-2)"
case_time "core warp" "$case_started"

# 2. The unattended run: four moves, each followed by its click, in order;
# points beyond the screen stop at its edge. No window manager: the client
# area starts at (434, 165).
case_started=$(now_ms)
from=$(wc -l <"$LOG")
cd "$HOST_WORK"
printf '%s\r\n' 0 "" "" 0 10 20 0 -600 30 0 "" 0 300 400 0 5000 5000 >TUNZO2.CFG
status=0
timeout 30 "$TUNZO" /O || status=$?
expect_eq "unattended run: exit code" 0 "$status"
wait_releases "$from" 4 || true
expect_eq "unattended run: four moves, each with its click, in order" \
  "$(clicks 444 185);$(clicks 0 195);$(clicks 734 565);$(clicks $((WIDTH - 1)) $((HEIGHT - 1)))" \
  "$(events_since "$from")"
expect_eq "a core warp reaches no emulated-input server" "" \
  "$(head -n "$from" "$LOG" | tail -n +"$((warp_from + 1))" | awk '$2 == "motion" || $2 == "button"')"
connection=$(tail -n +"$((from + 1))" "$LOG" | awk '$2 == "connect" {$1 = $2 = ""; print; exit}')
expect_eq "unattended run: the connection is named after tunzo's command line" yes \
  "$(case "$connection" in *tunzo*) echo yes ;; *) echo "no [$connection]" ;; esac)"
press_ms=$(tail -n +"$((from + 1))" "$LOG" | awk '$2 == "motion" && !m {m = $1} $3 == "0x110" && !p {p = $1} END {printf "%.3f", p - m}')
echo "measured: first move to its press, as the recorder saw them: $press_ms ms"
case_time "unattended run" "$case_started"

# 3. The panel, its buttons clicked with events sent to the window (XTest
# clicks would go to the recorder, not to the window): "=>" moves the
# compositor's pointer to the fields' point, the left-hand "Tunzo" moves
# there and clicks.
case_started=$(now_ms)
timeout 60 "$TUNZO" &
tunzo_pid=$!
PIDS+=("$tunzo_pid")
window=$(wait_window '^Tunzo$' 30 || true)
expect_eq "panel: the window shows" yes "$([ -n "$window" ] && echo yes || echo no)"
window=${window:-0}
from=$(wc -l <"$LOG")
"$SEND_CLICK" "$window" $((364 + 45 / 2)) $((71 + 25 / 2)) || true  # "=>"
wait_for 30 has_events "$from" || true
expect_eq "panel: => moves the compositor's pointer to (310, 400)" "motion abs 744.0 565.0" "$(events_since "$from")"
from=$(wc -l <"$LOG")
"$SEND_CLICK" "$window" $((24 + 75 / 2)) $((19 + 25 / 2)) || true  # the left-hand "Tunzo"
wait_releases "$from" 1 || true
expect_eq "panel: the left-hand Tunzo moves there and clicks" "$(clicks 744 565)" "$(events_since "$from")"
kill "$tunzo_pid" 2>/dev/null || true
case_time "panel" "$case_started"

# 4. The same session seen without its X server: the message says what to do.
case_started=$(now_ms)
status=0
env -u DISPLAY WAYLAND_DISPLAY=tunzo-wl "$TUNZO" /O 2>"$HOST_WORK/stderr" || status=$?
expect_eq "Wayland without X: exit code" 1 "$status"
expect_eq "Wayland without X: names XWayland and DISPLAY" yes \
  "$(grep -q XWayland "$HOST_WORK/stderr" && grep -q 'set DISPLAY' "$HOST_WORK/stderr" && echo yes || cat "$HOST_WORK/stderr")"
case_time "no X display" "$case_started"

cd /
cleanup
trap - EXIT
mounts_after=$(findmnt -rn -o TARGET | grep -c "^$ROOT/" || true)
expect_eq "nothing of this run stays mounted" "$mounts_before" "$mounts_after"

summary wayland
