#!/usr/bin/env bash
# Runs the Windows program's end-to-end cases under Wine, each on its own
# fresh Xvfb display in its own directory, with a wineserver of its own.
#
# Usage: tests/win32/run-e2e.sh BUILD_DIR [CASE_NAME_PATTERN]
#   BUILD_DIR: a mingw build, i686 or x86_64 (Tunzo.exe, its symbols and the
#     helper programs). The i686 build needs 32-bit programs to run here
#     (scripts/test-windows.sh sets that up; see i386_emulation.sh).
#   HELPERS_DIR: where the helper programs that watch Tunzo.exe from outside
#     are taken from instead of BUILD_DIR/tests/win32 (the x86_64 ones run
#     natively where 32-bit code is emulated).
#   WINEPREFIX: an existing prefix to use; a fresh one is made when unset.
# Prints one line per case and "e2e: N passed, M failed"; exits non-zero on
# any failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
for cases in "$here"/cases_*.sh; do source "$cases"; done

build_dir=$(cd "$1" && pwd)
pattern=${2:-.}
TUNZO=$build_dir/src/platform/win32/Tunzo.exe
HELPERS=$(cd "${HELPERS_DIR:-$build_dir/tests/win32}" && pwd)
export TUNZO HELPERS
# The first window of a Wine session sets up its desktop and puts the pointer
# in the middle of the screen; so does the first of a 32-bit program. Before
# each case a probe of each kind makes one, so that no move of the pointer
# the case makes or expects is undone.
first_windows=("$HELPERS/window_probe.exe")
[ "$build_dir/tests/win32" -ef "$HELPERS" ] || first_windows+=("$build_dir/tests/win32/window_probe.exe")

own_test_folder tunzo-win32-e2e
trap 'stop_wine; stop_display; end_marked_processes TUNZO_TEST_RUN "$work"' EXIT
if [ -z "${WINEPREFIX:-}" ]; then
  start_display
  create_wine_prefix "$work/prefix" || exit 1
  stop_wine
  stop_display
fi

passed=0
failed=0
CASE_LIMIT_SECONDS=${CASE_LIMIT_SECONDS:-900}
for name in $(declare -F | awk '{print $3}' | grep '^case_' | grep -E -- "$pattern"); do
  case_dir=$work/${name#case_}
  mkdir -p "$case_dir"
  # Everything the case starts carries its folder's mark and ends with it.
  export TUNZO_TEST_RUN=$case_dir
  start_display || { echo "FAIL ${name#case_}: no X display"; failed=$((failed + 1)); continue; }
  started=$(date +%s%N)
  # One Wine session (its server and desktop) for the whole case, which
  # would otherwise begin anew, pointer and all, whenever no program is left.
  "$WINESERVER" -p
  for probe in "${first_windows[@]}"; do wine_run "$probe" session >/dev/null 2>&1; done
  # A case that runs past its limit (a program that never ends, say) is
  # ended with everything it started, and fails: the run goes on.
  (cd "$case_dir" && "$name") >"$case_dir/output.log" 2>&1 &
  case_pid=$!
  deadline=$((SECONDS + CASE_LIMIT_SECONDS))
  while kill -0 $case_pid 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
  if kill -0 $case_pid 2>/dev/null; then
    echo "FAIL: the case ran past ${CASE_LIMIT_SECONDS} s and was ended" >>"$case_dir/output.log"
    end_marked_processes TUNZO_TEST_RUN "$case_dir"
    kill -KILL $case_pid 2>/dev/null
  fi
  wait $case_pid
  status=$?
  stop_wine
  stop_display
  end_marked_processes TUNZO_TEST_RUN "$case_dir"
  export TUNZO_TEST_RUN=$work
  tenths=$((($(date +%s%N) - started) / 100000000))
  seconds=$((tenths / 10)).$((tenths % 10))
  record_case $status "${name#case_} (${seconds} s)" "$case_dir/output.log"
done

echo "e2e: $passed passed, $failed failed"
[ $failed -eq 0 ] && rm -rf "$work"
[ $failed -eq 0 ]
