#!/usr/bin/env bash
# The window check with real toolkit menus (FLTK, GTK 3): the script's first
# click opens a popup menu, and its second, on that menu's window, waits for
# it and picks its item: the guarded run completes with exit code 0 and the
# item picked; a run whose program is not started stops at the first click.
source "$(dirname "$0")/lib.sh"
: "${POPUP_MENU:?}" "${GTK_GUARD_MENU:?}"
start_xvfb

# The class of the top-level window under a screen point (no window
# manager: the top-level itself), as WM_CLASS's class part.
class_at() {  # class_at X Y
  # The root's children, topmost first, each with its class and its place.
  xwininfo -root -tree | awk -v px="$1" -v py="$2" '
    /^     0x/ {
      class = ""
      if (match($0, /\("[^"]*" "[^"]*"\)/)) { c = substr($0, RSTART, RLENGTH); split(c, q, "\""); class = q[4] }
      if (!match($0, /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+  /)) next
      split(substr($0, RSTART, RLENGTH), g, /[x+ ]/)
      if (px >= g[3] && px < g[3] + g[1] && py >= g[4] && py < g[4] + g[2]) { print class; exit }
    }'
}

# A toolkit menu holds the pointer grab while it is open, so a recording
# (which watches the clicks without a grab of its own) sees none of the
# clicks on it: the window file is written here from the classes under the
# points, the program's window at click 1 and its open menu at click 2.
# Then the guarded run must wait for the menu its own first click opens.
guarded_menu_run() {  # guarded_menu_run NAME LOG DELAY COMMAND...
  local name=$1 log=$2 delay=$3 status window_class menu_class
  shift 3
  mkdir -p "$WORK/$name" && cd "$WORK/$name"
  "$@" &
  wait_lines "$log" '^ready' 1 || { fail "$name: the program never came up"; return; }
  window_class=$(class_at 100 100)
  xdotool mousemove 100 100 click 1
  wait_lines "$log" '^menu' 1 10 || { fail "$name: the menu did not open"; return; }
  menu_class=$(class_at 130 120)
  xdotool mousemove 130 120 click 1
  wait_lines "$log" '^picked' 1 10 || fail "$name: the item was not picked by hand"
  # FLTK names no class on its menu windows: any window is then its match.
  [ -n "$window_class" ] && echo "ok: $name: window class $window_class, menu class [$menu_class]" ||
    fail "$name: no class for the window"
  {
    printf 'Tunzo windows 1\nwait: 5 s\nclick 1: window\n  class: %s\nclick 2: window\n' "$window_class"
    [ -z "$menu_class" ] || printf '  class: %s\n' "$menu_class"
    printf 'click 3: no window\nclick 4: no window\n'
  } >TUNZO2.WIN

  # The program ends with the pick; the run starts its own.
  for _ in $(seq 200); do [ -z "$(class_at 100 100)" ] && break; sleep 0.05; done
  # Client points of screen (100, 100), (130, 120), (1000, 900), (1100, 950)
  # against the hidden window's corner (434, 165); the item is picked at once.
  rm -f "$log"
  write_script TUNZO2.CFG 0 "" "$*" 0 -334 -65 "$delay" -304 -45 0 "" 0 566 735 0 666 785
  status=0
  TUNZO_NO_BOX=1 timeout 60 "$TUNZO" /O 2>run.err || status=$?
  expect_eq "$name: guarded run exit code ($(cat run.err))" 0 "$status"
  wait_lines "$log" '^picked Pick' 1 10 && echo "ok: $name: the menu's item picked" || fail "$name: $(cat "$log")"

  # No program: the first click finds no window where one was recorded.
  for _ in $(seq 200); do [ -z "$(class_at 100 100)" ] && break; sleep 0.05; done
  write_script TUNZO2.CFG 0 "" "" 0 -334 -65 0 -304 -45 0 "" 0 566 735 0 666 785
  status=0
  TUNZO_NO_BOX=1 timeout 60 "$TUNZO" /O 2>run.err || status=$?
  expect_eq "$name: no program: exit code" 1 "$status"
  grep -q 'The click of line 5 (the first click)' run.err && echo "ok: $name: no program: the first click refused" ||
    fail "$name: no program: $(cat run.err)"
}

guarded_menu_run fltk "$WORK/fltk.log" 0 "$POPUP_MENU" "$WORK/fltk.log"
if /usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk' 2>/dev/null; then
  # GTK's menu window has its program's class, which the program's own
  # window under the point has too: the check cannot tell the menu is not
  # open yet, and the script's delay before the second click must cover it.
  guarded_menu_run gtk "$WORK/gtk.log" 2000 /usr/bin/python3 "$GTK_GUARD_MENU" "$WORK/gtk.log"
else
  echo "skipped: GTK 3 (python3-gi and gir1.2-gtk-3.0 for /usr/bin/python3)"
fi
finish
