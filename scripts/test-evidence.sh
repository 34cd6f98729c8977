#!/usr/bin/env bash
# Evidence that bad input cannot hurt the tool: builds the sanitizer build
# (preset "asan": clang with AddressSanitizer and UndefinedBehaviorSanitizer),
# runs its unit tests, end-to-end tests and fuzz regression inputs, then runs
# each libFuzzer target for a bounded time (two at a time, one per core). The
# long runs, which are not part of this suite, are in docs/FUZZING.md.
#
# A crash the fuzzers find is copied into fuzz/corpus/<target>/ so that it
# stays a regression input; commit it with the fix.
#
# Usage: scripts/test-evidence.sh        FUZZ_SECONDS=50 by default
set -uo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${FUZZ_SECONDS:-50}
build=build/asan
fuzz_work=$build/fuzz-work
source tests/lib/assert.sh

echo "--- building the sanitizer build ($build)"
if ! cmake --preset asan >/dev/null || ! cmake --build --preset asan; then
  fail "asan build"
  summary evidence
  exit 1
fi

echo "--- unit, end-to-end and fuzz regression tests under ASan+UBSan"
ctest_log=$build/ctest-evidence.log
ctest --preset asan 2>&1 | tee "$ctest_log"
# CTest's own tally: "NN% tests passed, F tests failed out of T".
if tally=$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$ctest_log" | tail -1) && [ -n "$tally" ]; then
  read -r ctest_failed _ _ _ _ ctest_total <<<"$tally"
  count_passes $((ctest_total - ctest_failed))
  for ((i = 0; i < ctest_failed; i++)); do fail "ctest (see $ctest_log)"; done
else
  fail "ctest did not run (see $ctest_log)"
fi

# Each target fuzzes its own working corpus (kept between runs, so every run
# starts where the last one stopped), seeded from the corpus in git.
run_fuzzer() {
  local target=$1 max_len=$2
  rm -rf "$fuzz_work/artifacts/$target"
  mkdir -p "$fuzz_work/$target" "$fuzz_work/artifacts/$target"
  "$build/fuzz/${target}_fuzzer" "$fuzz_work/$target" "fuzz/corpus/$target" \
    -max_total_time="$fuzz_seconds" -timeout=5 -rss_limit_mb=2048 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$fuzz_work/artifacts/$target/" \
    >"$fuzz_work/$target.log" 2>&1
}

echo "--- fuzzing for ${fuzz_seconds} s per target"
declare -A fuzz_pids=() fuzz_status=()
declare -A fuzz_max_len=([integer_text]=4096 [script_reader]=8192 [script_check]=4096 [window_record]=4096
  [scheduled_job]=4096 [point_lines]=4096)
# Two at a time: the machine's two cores.
targets=(integer_text script_reader script_check window_record scheduled_job point_lines)
for ((i = 0; i < ${#targets[@]}; i++)); do
  target=${targets[i]}
  if [ $i -ge 2 ]; then wait "${fuzz_pids[${targets[i - 2]}]}"; fuzz_status[${targets[i - 2]}]=$?; fi
  run_fuzzer "$target" "${fuzz_max_len[$target]}" &
  fuzz_pids[$target]=$!
done
for target in "${targets[@]}"; do
  if [ -z "${fuzz_status[$target]+set}" ]; then wait "${fuzz_pids[$target]}"; fuzz_status[$target]=$?; fi
done
for target in "${targets[@]}"; do
  if [ "${fuzz_status[$target]}" -eq 0 ]; then
    runs=$(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$fuzz_work/$target.log" | tail -1)
    echo "fuzz $target: no failure (${runs:-?})"
    count_passes 1
  else
    echo "fuzz $target: FAILED; its log ($fuzz_work/$target.log) ends:"
    tail -n 30 "$fuzz_work/$target.log"
    for artifact in "$fuzz_work/artifacts/$target"/*; do
      [ -f "$artifact" ] || continue
      cp "$artifact" "fuzz/corpus/$target/"
      echo "kept as a regression input: fuzz/corpus/$target/$(basename "$artifact")"
    done
    fail "fuzz $target"
  fi
done

summary evidence
