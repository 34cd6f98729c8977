# The assertions every shell suite shares (the end-to-end tests of both
# platforms, the package, Wayland and evidence suites): each check prints
# "ok: WHAT" or "FAIL: WHAT (why)" and is counted, and `summary` or `finish`
# say how many. Source it; it defines functions and the counters only.
#
# ASSERT_FIRST_FAILURE_ENDS=1 makes the first failure end the script (with
# status 1): for a case whose later checks mean nothing once one failed.

PASSES=0
FAILURES=0
FAILED_CHECKS=()

pass() {  # pass WHAT
  echo "ok: $1"
  PASSES=$((PASSES + 1))
}

# Counts COUNT checks that passed elsewhere (a tool's own tally).
count_passes() {  # count_passes COUNT
  PASSES=$((PASSES + $1))
}

fail() {  # fail WHAT [WHY]
  echo "FAIL: $1${2:+ ($2)}"
  FAILURES=$((FAILURES + 1))
  FAILED_CHECKS+=("$1")
  [ "${ASSERT_FIRST_FAILURE_ENDS:-0}" != 1 ] || exit 1
}

check() {  # check WHAT COMMAND...: passes when the command succeeds
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

assert_eq() {  # assert_eq WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then pass "$1"; else fail "$1" "expected [$2], got [$3]"; fi
}
expect_eq() { assert_eq "$@"; }  # expect_eq WHAT EXPECTED ACTUAL

# Prints "=== SUITE: N passed, M failed" and the failed checks; true when
# none failed.
summary() {  # summary SUITE
  echo "=== $1: $PASSES passed, $FAILURES failed"
  [ "$FAILURES" -eq 0 ] || printf '  failed: %s\n' "${FAILED_CHECKS[@]}"
  [ "$FAILURES" -eq 0 ]
}

# Ends a test script: status 0 when nothing failed.
finish() {
  if [ "$FAILURES" -eq 0 ]; then echo "PASSED"; exit 0; fi
  echo "$FAILURES check(s) failed"
  exit 1
}
