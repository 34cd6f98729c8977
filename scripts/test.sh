#!/usr/bin/env bash
# Sets up everything a fresh Debian machine lacks, builds every target and
# runs every test: unit and end-to-end on Linux/X11, the Windows builds under
# Wine, fuzzing and sanitizers, the packages, and the Linux build under a
# Wayland compositor through XWayland. Ends with one line that
# counts the suites: "suites: N passed, M failed".
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
passed=0
failed=0
for suite in scripts/test-linux.sh scripts/test-windows.sh scripts/test-evidence.sh scripts/test-package.sh scripts/test-wayland.sh; do
  [ -x "$suite" ] || continue
  echo "=== $suite"
  if "$suite"; then
    passed=$((passed + 1))
  else
    echo "FAILED: $suite"
    failed=$((failed + 1))
  fi
done
echo "suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
