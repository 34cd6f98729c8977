#!/usr/bin/env bash
# Regenerates the figures of docs/PERFORMANCE.md on this machine.
#
#   bench/run.sh core       the parser and the line reader (Google Benchmark)
#   bench/run.sh sizes      the programs' files, beside their budgets
#   bench/run.sh floor      unattended run against a minimal Xlib + XTest program
#   bench/run.sh trace      unattended run with TUNZO_TRACE to a file against the same run without it
#   bench/run.sh shots      unattended run with TUNZO_SHOTS: the milliseconds per click's picture
#   bench/run.sh speed      unattended run without launches against chained xdotool
#   bench/run.sh loader     shared objects, relocations and loader time at start-up
#   bench/run.sh waits      overshoot of 1, 10, 100 and 1000 ms delays beside a bare absolute sleep
#   bench/run.sh startup    start to first pointer move
#   bench/run.sh memory     peak resident memory, also with a 200 MB line
#   bench/run.sh check      the script checker: time and memory, typical and monstrous scripts
#   bench/run.sh barrier    the check before each click: microseconds per check
#   bench/run.sh window     the window check's look before a guarded click: microseconds per look
#   bench/run.sh guard      the zero-delay run checked against TUNZO2.WIN beside the same run blind
#   bench/run.sh            all of the above
#
# The figures of docs/PERFORMANCE.md's first table, on a quiet machine, with
# the commit before the change beside them:
#
#   TUNZO_BEFORE=a462ca0 bench/run.sh sizes floor trace speed memory
#
# Builds the linux preset into build/bench first (optimised, as released).
# With TUNZO_BEFORE=<revision>, the sizes, floor, speed, loader, waits and
# memory figures add the tunzo of that revision, built into build/bench-before.
# Needs the packages of scripts/install-deps.sh linux evidence.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset linux -B build/bench >/dev/null
cmake --build build/bench >/dev/null

mkdir -p build/bench/bench-results
figures=("$@")
[ ${#figures[@]} -eq 0 ] && figures=(core sizes floor trace shots speed loader waits startup memory check barrier window guard)
before=()
if [ -n "${TUNZO_BEFORE:-}" ]; then
  rm -rf build/bench-before
  mkdir -p build/bench-before/source
  git archive "$TUNZO_BEFORE" | tar -x -C build/bench-before/source
  cmake -S build/bench-before/source -B build/bench-before -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF >/dev/null
  cmake --build build/bench-before --target tunzo tunzo-check >/dev/null
  before=(--before build/bench-before)
fi
e2e=()
for figure in "${figures[@]}"; do
  if [ "$figure" == core ]; then
    # Medians of five repetitions: the machine's other load comes and goes.
    build/bench/bench/core/tunzo_core_bench --benchmark_counters_tabular=true \
      --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
      --benchmark_out=build/bench/bench-results/core.json --benchmark_out_format=json
  else
    e2e+=("$figure")
  fi
done
[ ${#e2e[@]} -eq 0 ] || python3 bench/e2e_bench.py --build build/bench "${before[@]}" "${e2e[@]}"
