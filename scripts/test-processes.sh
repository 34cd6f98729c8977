# Keeps track of the processes a test starts, so that it can end every one of
# them, also those that left its process group: Tunzo starts programs in
# sessions of their own and leaves them running by design, `timeout` puts
# its program in a group of its own, and Wine starts its server apart.
#
# A test exports a marker, TUNZO_TEST_RUN=<its folder>. Every program it
# starts inherits the marker with the rest of the environment, whatever
# session or group it ends up in; at the end the test ends every process
# whose environment holds the marker. scripts/test.sh marks the whole run
# the same way with TUNZO_SUITE_RUN, to find what any suite left behind.
#
# Source it; it defines functions only, which work under `set -euo pipefail`.

# Prints the ids of the processes whose initial environment holds NAME=VALUE,
# leaving out the calling shell, its subshell and their ancestors (a shell's
# own exports never show in its /proc environment, but its parent's may).
# Run it alone, not in a pipeline: the other programs of a pipeline carry
# the mark too.
marked_processes() {  # marked_processes NAME VALUE
  local spared=" $$ ${BASHPID:-$$} " pid
  pid=$$
  while [ "$pid" -gt 1 ] 2>/dev/null; do
    pid=$(awk '/^PPid:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || break
    [ -n "$pid" ] || break
    spared+="$pid "
  done
  # grep itself is listed by the glob: it runs without the marker.
  env -u "$1" grep -lzxF -- "$1=$2" /proc/[0-9]*/environ 2>/dev/null | while IFS=/ read -r _ _ pid _; do
    case $spared in *" $pid "*) ;; *) echo "$pid" ;; esac
  done || true
}

# Ends the processes marked NAME=VALUE: TERM first, KILL for those still
# there after a grace of up to five seconds. Returns at once when there
# are none.
end_marked_processes() {  # end_marked_processes NAME VALUE
  local pids _
  pids=$(marked_processes "$1" "$2")
  [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086
  kill -TERM $pids 2>/dev/null || true
  for _ in $(seq 50); do
    pids=$(marked_processes "$1" "$2")
    [ -n "$pids" ] || return 0
    sleep 0.1
  done
  # shellcheck disable=SC2086
  kill -KILL $pids 2>/dev/null || true
}

# One line per marked process: its id and command line, for a report.
describe_processes() {  # describe_processes PID...
  local pid
  for pid in "$@"; do
    [ -r "/proc/$pid/cmdline" ] || continue
    printf '  %s: %s\n' "$pid" "$(tr '\0' ' ' <"/proc/$pid/cmdline" | cut -c1-200)"
  done
}

# Re-runs the calling script in a session of its own unless it already
# leads one, so that the test and everything it starts form a group that
# can be ended as one. Call it first, with the script's arguments:
#   run_in_own_session "$0" "$@"
run_in_own_session() {
  local session
  session=$(ps -o sid= -p $$ | tr -d ' ')
  [ "$session" == "$$" ] && return 0
  exec setsid --wait bash "$@"
}

# Ends the other members of this shell's session (it must lead it).
end_own_session() {
  local pids pid
  pids=$(pgrep -s $$ || true)
  for pid in $pids; do
    [ "$pid" == $$ ] || [ "$pid" == "${BASHPID:-$$}" ] || kill -TERM "$pid" 2>/dev/null || true
  done
}
