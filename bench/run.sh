#!/usr/bin/env bash
# Regenerates the figures of docs/PERFORMANCE.md on this machine.
#
#   bench/run.sh core       the parser and the line reader (Google Benchmark)
#   bench/run.sh speed      unattended run against chained xdotool (hyperfine)
#   bench/run.sh waits      overshoot of 1, 10 and 100 ms delays
#   bench/run.sh startup    start to first pointer move
#   bench/run.sh memory     peak resident memory, also with a 200 MB line
#   bench/run.sh            all of the above
#
# Builds the linux preset into build/bench first (optimised, as released).
# Needs the packages of scripts/install-deps.sh linux evidence.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset linux -B build/bench >/dev/null
cmake --build build/bench >/dev/null

mkdir -p build/bench/bench-results
figures=("$@")
[ ${#figures[@]} -eq 0 ] && figures=(core speed waits startup memory)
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
[ ${#e2e[@]} -eq 0 ] || python3 bench/e2e_bench.py --build build/bench "${e2e[@]}"
