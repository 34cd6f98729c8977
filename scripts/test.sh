#!/usr/bin/env bash
# Sets up everything a fresh Debian machine lacks, builds every target and
# runs every test: unit and end-to-end on Linux/X11, the Windows builds under
# Wine, fuzzing and sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
status=0
for suite in scripts/test-linux.sh scripts/test-windows.sh scripts/test-evidence.sh scripts/test-package.sh; do
  [ -x "$suite" ] || continue
  echo "=== $suite"
  if ! "$suite"; then
    echo "FAILED: $suite"
    status=1
  fi
done
exit $status
