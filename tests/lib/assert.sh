# The assertions every shell suite shares: each check prints "ok: WHAT" or
# "FAIL: WHAT (why)" and is counted; `summary` or `finish` report the count.
# Source it; it sets no shell options.

FAILURES=${FAILURES:-0}
PASSES=${PASSES:-0}
FAILED_CHECKS=()

pass() {  # pass WHAT
  echo "ok: $1"
  PASSES=$((PASSES + 1))
}

fail() {  # fail WHAT [WHY]
  echo "FAIL: $1${2:+ ($2)}" >&2
  FAILURES=$((FAILURES + 1))
  FAILED_CHECKS+=("$1")
}

check() {  # check WHAT COMMAND...: passes when the command succeeds
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

expect_eq() {  # expect_eq WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then pass "$1"; else fail "$1" "expected [$2], got [$3]"; fi
}

# Prints "=== SUITE: N passed, M failed" and the failed checks; true when
# none failed.
summary() {  # summary SUITE
  echo "=== $1: $PASSES passed, $FAILURES failed"
  [ "$FAILURES" -eq 0 ] || printf '  failed: %s\n' "${FAILED_CHECKS[@]}"
  [ "$FAILURES" -eq 0 ]
}

# Ends a test script: 0 when nothing failed.
finish() {
  if [ "$FAILURES" -eq 0 ]; then echo "PASSED ($PASSES checks)"; exit 0; fi
  echo "$FAILURES check(s) failed:"
  printf '  %s\n' "${FAILED_CHECKS[@]}"
  exit 1
}
