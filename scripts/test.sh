#!/usr/bin/env bash
# Sets up everything a fresh Debian machine lacks, builds every target and
# runs every test: unit and end-to-end on Linux/X11, the Windows builds under
# Wine, fuzzing and sanitizers, the packages, and the Linux build under a
# Wayland compositor through XWayland. Prints "=== SUITE: passed|FAILED in N s"
# after each suite and ends with "suites: N passed, M failed in S s".
#
# Then it checks that the run left nothing behind, and fails naming what it
# found: a process started by a suite (each carries TUNZO_SUITE_RUN, see
# scripts/test-processes.sh), a file written in /usr/bin or /usr/local, in
# the folders of the home folder that the programs under test write, or in
# /tmp of the kinds the suites make, or a change to the work tree outside
# build/. What other programs on the machine write meanwhile is only noted.
#
#   TUNZO_SUITES: the suites to run, by name (default "linux windows
#   evidence package wayland": all of them, in that order)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-processes.sh

scripts/install-deps.sh

# The run's own folder: its TMPDIR, the displays it started, its stamp.
RUN_DIR=$(mktemp -d /tmp/tunzo-suites.XXXXXX)
export TUNZO_SUITE_RUN=$RUN_DIR
mkdir "$RUN_DIR/tmp"
export TMPDIR=$RUN_DIR/tmp
touch "$RUN_DIR/started"
: >"$RUN_DIR/displays"  # scripts/private-xvfb.sh adds each display it starts
ls -A /tmp >"$RUN_DIR/tmp-before"
ls -A "$HOME" >"$RUN_DIR/home-before"
git status --porcelain >"$RUN_DIR/git-before" 2>/dev/null || true

passed=0
failed=0
run_started=$SECONDS
for name in ${TUNZO_SUITES:-linux windows evidence package wayland}; do
  suite=scripts/test-$name.sh
  [ -x "$suite" ] || { echo "=== $name: no such suite ($suite)"; failed=$((failed + 1)); continue; }
  echo "=== $name: $suite"
  suite_started=$SECONDS
  if "$suite"; then
    passed=$((passed + 1))
    echo "=== $name: passed in $((SECONDS - suite_started)) s"
  else
    failed=$((failed + 1))
    echo "=== $name: FAILED in $((SECONDS - suite_started)) s"
  fi
done
echo "suites: $passed passed, $failed failed in $((SECONDS - run_started)) s"

# --- What the run left behind.
left=0
found() { echo "left behind: $*"; left=$((left + 1)); }
notes=0
note() {  # the first ten, then a count
  notes=$((notes + 1))
  [ $notes -le 10 ] && echo "note (not from the suites): $*"
  return 0
}

pids=$(marked_processes TUNZO_SUITE_RUN "$RUN_DIR")
if [ -n "$pids" ]; then
  # shellcheck disable=SC2086
  found "processes started by the suites:"$'\n'"$(describe_processes $pids)"
  end_marked_processes TUNZO_SUITE_RUN "$RUN_DIR"
fi

# Files written during the run where no suite may write. Folders are not
# findings: the package suite installs the .deb for real and removes it
# again, which leaves /usr/bin's own time changed and nothing in it.
while IFS= read -r path; do
  found "a file written outside the test folders: $path"
done < <(find /usr/bin /usr/local -xdev -newer "$RUN_DIR/started" ! -type d -not -path '*/__pycache__*' 2>/dev/null)

# The home folder: what the programs under test (the toolkit, Wine, the
# window manager, a launched program that writes into its current folder)
# would write there. Anything else is another program's.
ours_in_home='^(\.fltk|\.wine|\.cache/openbox|\.config/(openbox|menus)|\.local/share/(applications/wine|desktop-directories)|typescript|TUNZO2\.CFG|tunzo.*)(/|$)'
while IFS= read -r path; do
  relative=${path#"$HOME"/}
  if [[ $relative =~ $ours_in_home ]]; then found "written in the home folder: $path"; else note "$path"; fi
done < <(
  find "$HOME" -maxdepth 1 -newer "$RUN_DIR/started" -not -path "$HOME" 2>/dev/null
  for folder in .fltk .wine .cache .config .local; do
    [ -d "$HOME/$folder" ] && find "$HOME/$folder" -xdev -mindepth 1 -newer "$RUN_DIR/started" 2>/dev/null
  done | sort -u
)

# True when a process that is not the suites' works in PATH (its current
# folder or an open file there): another program's folder, still in use.
held_by_others() {  # held_by_others PATH
  local link pid
  while IFS= read -r link; do
    pid=${link#/proc/}
    pid=${pid%%/*}
    grep -qzxF "TUNZO_SUITE_RUN=$RUN_DIR" "/proc/$pid/environ" 2>/dev/null || return 0
  done < <(find /proc/[0-9]*/cwd /proc/[0-9]*/fd -maxdepth 1 \( -lname "$1" -o -lname "$1/*" \) 2>/dev/null)
  return 1
}

# /tmp: new entries of the kinds the suites make (the suites' TMPDIR is in
# the run's folder, so only a program that ignores it writes there). X
# displays' lock files and sockets count only for displays the suites
# started and nobody else holds now.
while IFS= read -r entry; do
  case $entry in
    "$(basename "$RUN_DIR")" | .X*-lock | .X11-unix) ;;
    tunzo* | wine-* | typescript | TUNZO2.CFG)
      if held_by_others "/tmp/$entry"; then note "/tmp/$entry (in use)"; else found "a new entry in /tmp: /tmp/$entry"; fi ;;
    *) note "/tmp/$entry" ;;
  esac
done < <(ls -A /tmp | sort | comm -13 <(sort "$RUN_DIR/tmp-before") -)
while read -r display; do
  [ -n "$display" ] || continue
  lock=/tmp/.X$display-lock socket=/tmp/.X11-unix/X$display holder=""
  [ -e "$lock" ] && holder=$(tr -d ' \n' <"$lock" 2>/dev/null || true)
  if [ -n "$holder" ] && [ -d "/proc/$holder" ] &&
    ! grep -qzxF "TUNZO_SUITE_RUN=$RUN_DIR" "/proc/$holder/environ" 2>/dev/null; then
    note "display :$display, started by the suites and ended, is now another program's"
  elif [ -e "$lock" ] || [ -e "$socket" ]; then
    found "the lock or socket of display :$display, which a suite started"
  fi
done < <(sort -u "$RUN_DIR/displays")

# The work tree: the suites write under build/ only.
while IFS= read -r entry; do
  found "a change to the work tree: $entry"
done < <(git status --porcelain 2>/dev/null | grep -v '^.. build/' | sort | comm -13 <(sort "$RUN_DIR/git-before") - || true)

[ $notes -le 10 ] || echo "note: $((notes - 10)) more entries written meanwhile by other programs"
rm -rf "$RUN_DIR"
if [ "$left" -eq 0 ]; then echo "left behind: nothing"; else echo "left behind: $left finding(s)"; fi
[ "$failed" -eq 0 ] && [ "$left" -eq 0 ]
