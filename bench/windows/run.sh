#!/usr/bin/env bash
# The Windows figures: the size of both executables and the release's
# sections, one unattended run with zero delays under Wine against a minimal
# Win32 program that only creates a window and exits (the floor of Wine's
# start-up), for the x86_64 build and, emulated, for the i686 release; and the
# wait's accuracy; and what one check of the desktop before a click costs.
# Prints Markdown tables; bench/windows/README.md keeps the last figures.
#
# Usage: bench/windows/run.sh [RUNS=40] [EMULATED_RUNS=10]
#        bench/windows/run.sh waits [ROUNDS=40]     the wait's accuracy alone
#        bench/windows/run.sh barrier [ROUNDS=200]  the desktop check alone
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/win32/lib.sh
source tests/win32/i386_emulation.sh
only_waits=0
only_barrier=0
if [ "${1:-}" == waits ]; then
  only_waits=1
  shift
elif [ "${1:-}" == barrier ]; then
  only_barrier=1
  shift
fi
runs=${1:-40}
emulated_runs=${2:-10}

if [ $only_waits -eq 0 ] && [ $only_barrier -eq 0 ]; then
  for preset in mingw-i686 mingw-x86_64; do
    cmake --preset $preset >/dev/null && cmake --build --preset $preset >/dev/null
  done
fi
work=$(mktemp -d /tmp/tunzo-bench-windows.XXXXXX)
trap 'stop_wine; stop_display; disable_i386_emulation; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
x86_64-w64-mingw32-gcc -O2 -Wall -Wextra -mwindows -static bench/windows/minimal_window.c -o "$work/minimal_window.exe"
i686-w64-mingw32-gcc -O2 -Wall -Wextra -mwindows -static bench/windows/minimal_window.c -o "$work/minimal_window32.exe"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -static -Isrc -DWIN32_LEAN_AND_MEAN -DNOMINMAX \
  bench/windows/wait_accuracy.cpp src/platform/win32/wait_win32.cpp -o "$work/wait_accuracy.exe"
gcc -O2 -Wall -Wextra bench/windows/native_wait.c -o "$work/native_wait"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -static -Isrc -DWIN32_LEAN_AND_MEAN -DNOMINMAX \
  bench/windows/click_barrier_cost.cpp src/platform/win32/desktop_facts_win32.cpp \
  src/core/windows_desktop_state.cpp -o "$work/click_barrier_cost.exe"

# One check of the desktop, as made before every click (window station,
# session state through wtsapi32, input desktop), in microseconds: the first
# (which loads wtsapi32) apart, then the median of the rest.
barrier_figures() {
  echo "## One desktop check before a click under Wine (x86_64), microseconds"
  echo
  echo "| first check (loads wtsapi32) | checks | median | p90 | max | found | load average |"
  echo "|---|---|---|---|---|---|---|"
  local load
  load=$(cut -d' ' -f1 /proc/loadavg)
  wine_run "$work/click_barrier_cost.exe" "$1" | tr -d '\r' | sed "s/\$/ $load |/"
  echo
}

# The wait's accuracy under Wine beside the machine's own limit, a native
# absolute clock_nanosleep, for each delay in turn (a quarter of the rounds,
# at least 5, at 1000 ms); the load average when each delay began.
wait_figures() {
  local delay rounds
  echo "## Wait accuracy under Wine (x86_64), beside a native absolute sleep"
  echo
  echo "| wait | delay ms | waits | median overshoot ms | p90 ms | max ms | load average |"
  echo "|---|---|---|---|---|---|---|"
  for delay in 1 10 100 1000; do
    rounds=$1
    [ "$delay" -lt 1000 ] || rounds=$((rounds / 4 > 5 ? rounds / 4 : 5))
    local load
    load=$(cut -d' ' -f1 /proc/loadavg)
    { wine_run "$work/wait_accuracy.exe" "$rounds" "$delay" | tr -d '\r'
      "$work/native_wait" "$rounds" "$delay"; } | sed "s/\$/ $load |/"
  done
  echo
}

if [ $only_waits -eq 1 ] || [ $only_barrier -eq 1 ]; then
  start_display
  create_wine_prefix "$work/prefix"
  "$WINESERVER" -p
  if [ $only_waits -eq 1 ]; then wait_figures "$runs"; else barrier_figures "${1:-200}"; fi
  exit 0
fi

echo "## Executable sizes"
echo
echo "| build | Tunzo.exe bytes | Tunzo.dbg bytes (symbols, not shipped) |"
echo "|---|---|---|"
for arch in i686 x86_64; do
  dir=build/mingw-$arch/src/platform/win32
  echo "| $arch | $(stat -c %s $dir/Tunzo.exe) | $(stat -c %s $dir/Tunzo.dbg) |"
done
echo
echo "Sections of the i686 Tunzo.exe, bytes:"
echo
echo "| section | bytes |"
echo "|---|---|"
i686-w64-mingw32-objdump -h build/mingw-i686/src/platform/win32/Tunzo.exe |
  while read -r index name size _; do
    if [[ $index =~ ^[0-9]+$ ]]; then echo "| $name | $((16#$size)) |"; fi
  done
echo

emulation=0
enable_i386_emulation || emulation=$?
start_display
create_wine_prefix "$work/prefix"
# One wineserver for every run: the figures are start-ups of programs, not
# of Wine's server and desktop.
"$WINESERVER" -p
wine_run cmd /c exit

mkdir "$work/run"
cd "$work/run"
# Zero delays, no programs started, four clicks.
write_script 0 "" "" 0 10 10 0 20 20 0 "" 0 30 30 0 40 40
tunzo=$OLDPWD/build/mingw-x86_64/src/platform/win32/Tunzo.exe

# The two programs alternate, run after run, so that a load that comes and
# goes on the machine weighs on both alike; each run must succeed.
microseconds() {
  local start
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  echo $((($(date +%s%N) - start) / 1000))
}
median() { sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# run_pairs FLOOR_EXE TUNZO_EXE RUNS: one line per round, "floor_us tunzo_us".
run_pairs() {
  for _ in 1 2 3; do microseconds "$WINE" "$1" >/dev/null; microseconds "$WINE" "$2" /O >/dev/null; done
  for _ in $(seq "$3"); do
    echo "$(microseconds "$WINE" "$1") $(microseconds "$WINE" "$2" /O)"
  done
}
# pairs_table TITLE FLOOR_NAME TUNZO_NAME <pairs: a table of both columns and their ratio.
pairs_table() {
  cat >pairs.txt
  local floor run pair_ratio column
  floor=$(cut -d' ' -f1 pairs.txt | median)
  run=$(cut -d' ' -f2 pairs.txt | median)
  pair_ratio=$(awk '{print $2 / $1}' pairs.txt | median)
  echo "## $1"
  echo
  echo "| program | median ms | min ms | max ms |"
  echo "|---|---|---|---|"
  for column in 1 2; do
    cut -d' ' -f$column pairs.txt | sort -n |
      awk -v name="$([ $column -eq 1 ] && echo "$2" || echo "$3")" '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
        printf "| %s | %.1f | %.1f | %.1f |\n", name, m / 1000, v[1] / 1000, v[NR] / 1000}'
  done
  awk -v a="$run" -v b="$floor" -v p="$pair_ratio" \
    'BEGIN {printf "\nRatio of medians, Tunzo.exe /O over the minimal program: %.2f (median of the runs'"'"' pairwise ratios: %.2f)\n\n", a / b, p}'
}
run_pairs "$work/minimal_window.exe" "$tunzo" "$runs" |
  pairs_table "Unattended run under Wine (x86_64 build, zero delays, $runs runs each, alternating)" \
    "minimal window program" "Tunzo.exe /O"

# The i686 release runs here only under qemu's user-mode emulator, which
# executes every 32-bit instruction in software: these figures say how the
# test suite fares, nothing about the release's speed on Windows.
if [ "$emulation" -eq 0 ]; then
  run_pairs "$work/minimal_window32.exe" "$OLDPWD/build/mingw-i686/src/platform/win32/Tunzo.exe" "$emulated_runs" |
    pairs_table "EMULATED: unattended run of the i686 release under Wine and qemu user-mode emulation (zero delays, $emulated_runs runs each, alternating)" \
      "minimal window program, i686, emulated" "Tunzo.exe /O, i686, emulated"
else
  echo "## EMULATED i686 run: not measured (32-bit programs cannot run here; see above)"
  echo
fi

wait_figures "$runs"
barrier_figures 200
