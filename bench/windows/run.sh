#!/usr/bin/env bash
# The Windows figures: the size of both executables, one unattended run with
# zero delays under Wine against a minimal Win32 program that only creates a
# window and exits (the floor of Wine's start-up), and the wait's accuracy.
# Prints Markdown tables; bench/windows/README.md keeps the last figures.
#
# Usage: bench/windows/run.sh [RUNS=40]
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/win32/lib.sh
runs=${1:-40}

for preset in mingw-i686 mingw-x86_64; do
  cmake --preset $preset >/dev/null && cmake --build --preset $preset >/dev/null
done
work=$(mktemp -d /tmp/tunzo-bench-windows.XXXXXX)
trap 'stop_wine; stop_display; rm -rf "$work"' EXIT
x86_64-w64-mingw32-gcc -O2 -Wall -Wextra -mwindows -static bench/windows/minimal_window.c -o "$work/minimal_window.exe"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -static -Isrc -DWIN32_LEAN_AND_MEAN -DNOMINMAX \
  bench/windows/wait_accuracy.cpp src/platform/win32/wait_win32.cpp -o "$work/wait_accuracy.exe"

echo "## Executable sizes"
echo
echo "| build | Tunzo.exe bytes | Tunzo.dbg bytes (symbols, not shipped) |"
echo "|---|---|---|"
for arch in i686 x86_64; do
  dir=build/mingw-$arch/src/platform/win32
  echo "| $arch | $(stat -c %s $dir/Tunzo.exe) | $(stat -c %s $dir/Tunzo.dbg) |"
done
echo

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
for _ in 1 2 3; do microseconds "$WINE" "$work/minimal_window.exe" >/dev/null; microseconds "$WINE" "$tunzo" /O >/dev/null; done
for _ in $(seq "$runs"); do
  echo "$(microseconds "$WINE" "$work/minimal_window.exe") $(microseconds "$WINE" "$tunzo" /O)"
done >pairs.txt
median() { sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
floor=$(cut -d' ' -f1 pairs.txt | median)
run=$(cut -d' ' -f2 pairs.txt | median)
pair_ratio=$(awk '{print $2 / $1}' pairs.txt | median)
echo "## Unattended run under Wine (x86_64 build, zero delays, $runs runs each, alternating)"
echo
echo "| program | median ms | min ms | max ms |"
echo "|---|---|---|---|"
for column in 1 2; do
  name=$([ $column -eq 1 ] && echo "minimal window program" || echo "Tunzo.exe /O")
  cut -d' ' -f$column pairs.txt | sort -n |
    awk -v name="$name" '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
      printf "| %s | %.1f | %.1f | %.1f |\n", name, m / 1000, v[1] / 1000, v[NR] / 1000}'
done
awk -v a="$run" -v b="$floor" -v p="$pair_ratio" \
  'BEGIN {printf "\nRatio of medians, Tunzo.exe /O over the minimal program: %.2f (median of the runs'"'"' pairwise ratios: %.2f)\n\n", a / b, p}'

echo "## Wait accuracy under Wine"
echo
wine_run "$work/wait_accuracy.exe" | tr -d '\r'
