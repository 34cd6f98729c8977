#!/usr/bin/env bash
# The checker's verdict against a real unattended run, script by script: for
# a table of scripts (each error kind and line, every number form, CR, LF,
# Ctrl-Z and byte 0 cases, missing and extra lines, programs that cannot
# start) and for scripts made at random from the same grammar (seeded),
# tunzo-check says "would complete" exactly when tunzo /O ends with 0, names
# the error kind and message that the run reports, foresees word for word
# the "could not start" lines the run prints, and its click points are where
# the run's clicks land, as a click recorder covering the screen sees them.
# A launched recorder of its argument vector shows that each program
# receives the arguments the checker shows.
#
# Every launch line names a program of the test's own: both programs run
# with PATH=$WORK/bin, which holds a `true` of its own, the only absolute
# names are the test's fixtures, and each folder a launch can enter holds a
# `script` fixture, so `./script` after any launch is the fixture. A failing
# script is printed in the log (base64), never copied out of the folder.
#
#   CHECK_RANDOM_CASES (default 200; 40 in a sanitizer build, whose runs
#   are slower and whose point is memory errors, not more scripts) and
#   CHECK_SEED (default 20261215)
source "$(dirname "$0")/lib.sh"
: "${TUNZO_CHECK:?path of the tunzo-check binary}"
: "${ARGV_RECORDER:?path of the argv recorder}" "${PRINTABLE_LINES:?path of the printable_lines helper}"
start_xvfb

default_cases=200
[ -n "${ASAN_OPTIONS:-}" ] && default_cases=40
RANDOM_CASES=${CHECK_RANDOM_CASES:-$default_cases}
RANDOM=${CHECK_SEED:-20261215}
PASSED=0

mkdir -p "$WORK/case" "$WORK/bin/folder"
cd "$WORK/case"
FIXTURES=$WORK/bin
printf '#!/bin/sh\nexit 0\n' >"$FIXTURES/true" && chmod +x "$FIXTURES/true"
# Programs that cannot start, each for its own reason.
printf 'echo no interpreter line\n' >"$WORK/bin/no-shebang" && chmod +x "$WORK/bin/no-shebang"
printf '#!/bin/sh\n' >"$WORK/bin/not-executable"
printf '#!/no/such/shell\n' >"$WORK/bin/lost-interpreter" && chmod +x "$WORK/bin/lost-interpreter"
for folder in "$WORK/bin" "$WORK/bin/folder" "$WORK/case"; do
  printf '#!/bin/sh\nexit 0\n' >"$folder/script" && chmod +x "$folder/script"
done
# The checker, with the fixtures as its only PATH.
check_here() { env PATH="$FIXTURES" "$TUNZO_CHECK" "$@"; }

# One recorder for all cases; each case ends with a middle-button click,
# which the recorder logs as "mark", so the presses before it are that case's.
# The recorder ends itself after a minute: a fresh one takes over well before.
RECORDER_PID="" RECORDER_SINCE=0
ensure_recorder() {
  if [ -n "$RECORDER_PID" ] && [ $((SECONDS - RECORDER_SINCE)) -lt 30 ]; then return; fi
  [ -n "$RECORDER_PID" ] && { kill "$RECORDER_PID" 2>/dev/null; wait "$RECORDER_PID" 2>/dev/null || true; }
  : >"$WORK/clicks.log"
  RECORDER_SINCE=$SECONDS
  start_click_recorder "$WORK/clicks.log" 1000000 || fail "click recorder not ready"
}
mark_after() { tail -n +"$(($1 + 1))" "$WORK/clicks.log" | grep -q "^mark"; }
clicks_since() {  # clicks_since LINE_COUNT: the presses after it, up to the mark, "X Y;..."
  local from=$1
  xdotool click 2
  wait_until 30 mark_after "$from" || true
  tail -n +"$((from + 1))" "$WORK/clicks.log" | awk '
    /^mark/ { exit }
    /^down/ { out = out (out == "" ? "" : ";") $2 " " $3 }
    END { print out }'
}

# The lines of standard error that say a launch could not start.
start_lines() { grep -a '^tunzo: line [0-9]*: could not start ' "$1" | "$PRINTABLE_LINES" | paste -sd'|' || true; }

# What the real run does: "complete" or "KIND|MESSAGE", its clicks and its
# "could not start" lines. The message is compared as printed, escaped: a
# copy of the report printed raw is escaped here the same way.
run_real() {
  local before status=0
  ensure_recorder
  before=$(wc -l <"$WORK/clicks.log")
  timeout 60 env PATH="$FIXTURES" "$TUNZO" /O 2>"$WORK/stderr" &
  local pid=$!
  # An error shows the box; the report is on stderr already.
  while kill -0 "$pid" 2>/dev/null; do
    local box
    box=$(xdotool search --name '^Application Error$' 2>/dev/null | head -n1 || true)
    if [ -n "$box" ]; then "$CLOSE_WINDOW" "$box"; break; fi
    sleep 0.05
  done
  wait "$pid" || status=$?
  REAL_CLICKS=$(clicks_since "$before")
  REAL_STARTS=$(start_lines "$WORK/stderr")
  if [ "$status" -eq 0 ]; then
    REAL_VERDICT=complete
  else
    local kind message
    kind=$(LC_ALL=C sed -n 's/^Exception \([A-Za-z]*\) in module .*/\1/p' "$WORK/stderr" | head -n1)
    message=$(LC_ALL=C awk '/^Exception [A-Za-z]* in module / { getline; print; exit }' "$WORK/stderr" |
      tr -d '\r' | "$PRINTABLE_LINES")
    REAL_VERDICT="$kind|$message"
    [ "$status" -eq 1 ] || REAL_VERDICT="exit $status: $REAL_VERDICT"
  fi
}

# What the checker says, in the same form: the verdict and its "could not
# start" lines from the text output, as the run would print them.
run_check() {
  local status=0 json_status=0
  check_here >"$WORK/plan.txt" || status=$?
  check_here --json >"$WORK/plan.json" || json_status=$?
  CHECK_CLICKS=$(jq -r '[.steps[] | select(.role == "click" and .failed == false) | "\(.lands.x) \(.lands.y)"] | join(";")' "$WORK/plan.json")
  CHECK_LINE=$(jq -r '.verdict.error.line // 0' "$WORK/plan.json")
  # The checker quotes the program exactly (a \ or " inside escaped); the
  # run's line shows it as it is.
  CHECK_STARTS=$(LC_ALL=C perl -ne '
    next unless /^warning: line (\d+): the program "((?:[^"\\]|\\.)*)"((?:\.\.\. \(\d+ bytes\))?) cannot start \((.*)\); the run passes over it/;
    my ($line, $program, $cut, $reason) = ($1, $2, $3, $4);
    $program =~ s/\\(["\\])/$1/g;
    print "tunzo: line $line: could not start \"$program$cut\": $reason\n";' "$WORK/plan.txt" | paste -sd'|')
  local verdict
  verdict=$(LC_ALL=C sed -n 's/^verdict: //p' "$WORK/plan.txt")
  if [ "$verdict" == "the run would complete" ]; then
    CHECK_VERDICT=complete
  else
    CHECK_VERDICT=$(LC_ALL=C sed -E 's/^the run would stop (at line [0-9]+|before line 1): ([A-Za-z]+): /\2|/' <<<"$verdict")
  fi
  local expected_status=1
  [ "$CHECK_VERDICT" == complete ] && expected_status=0
  [ "$status" -eq "$expected_status" ] && [ "$json_status" -eq "$expected_status" ] ||
    CHECK_VERDICT="exit $status/$json_status: $CHECK_VERDICT"
}

compare() {  # compare NAME [EXPECTED_ERROR_LINE]
  local name=$1
  run_check
  run_real
  local ok=1
  [ "$CHECK_VERDICT" == "$REAL_VERDICT" ] || { fail "$name: verdict: check [$CHECK_VERDICT], run [$REAL_VERDICT]"; ok=0; }
  [ "$CHECK_CLICKS" == "$REAL_CLICKS" ] || { fail "$name: clicks: check [$CHECK_CLICKS], run [$REAL_CLICKS]"; ok=0; }
  [ "$CHECK_STARTS" == "$REAL_STARTS" ] || { fail "$name: launches that cannot start: check [$CHECK_STARTS], run [$REAL_STARTS]"; ok=0; }
  if [ $# -gt 1 ] && [ "$CHECK_LINE" != "$2" ]; then fail "$name: error line: expected $2, check says $CHECK_LINE"; ok=0; fi
  if [ $ok -eq 0 ] && [ -f TUNZO2.CFG ]; then
    echo "$name: the script, base64:" >&2
    base64 TUNZO2.CFG >&2
  fi
  [ $ok -eq 1 ] && PASSED=$((PASSED + 1))
  return 0
}

# --- The table: NAME, expected error line (0: completes or before line 1), file bytes.
case_table() {
  table_case() {  # table_case NAME LINE PRINTF_FORMAT [ARG...]
    local name=$1 line=$2 format=$3
    shift 3
    # shellcheck disable=SC2059
    printf -- "$format" "$@" >TUNZO2.CFG
    compare "$name" "$line"
  }
  L17='0\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n'
  table_case "complete, LF" 0 "$L17"
  table_case "complete, CR LF" 0 '0\r\n\r\n\r\n0\r\n1\r\n2\r\n0\r\n3\r\n4\r\n0\r\n\r\n0\r\n5\r\n6\r\n0\r\n7\r\n8\r\n'
  table_case "empty file" 1 ''
  table_case "bad delay, line 1" 1 'x\n'
  table_case "trailing blank in a delay" 4 '0\n\n\n0 \n'
  table_case "both X and Y bad: Y named" 6 '0\n\n\n0\nbadX\nbadY\n'
  table_case "X bad only" 5 '0\n\n\n0\nbadX\n6\n'
  table_case "16 lines: line 17 missing" 17 '0\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n'
  table_case "bad line 15 after three clicks" 15 '0\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\nlater\n7\n8\n'
  table_case "extra lines" 0 "${L17}not read\nnor this\n"
  table_case "CR-only line ends" 1 '0\r\r\r0\rx\r2\r'
  table_case "CR-only that is integer text" 4 '1\r0\r'
  table_case "Ctrl-Z cuts line 1" 0 '0\032junk\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n'
  table_case "Ctrl-Z at the end" 0 "${L17}\032"
  table_case "byte 0 cuts a delay" 0 '0\000junk\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n'
  table_case "byte 0 cuts a bad delay" 1 'x\000\n'
  table_case "number forms" 0 '+0\n\n\n$0\n  10\n0x1F\n-0\n0X1f\n$a\n0000\n\nx0\n$7FFFFFFF\n-2147483648\n$FFFFFFFF\n-$FFFFFFFF\n0777\n'
  table_case "hex with nine digits" 5 '0\n\n\n0\n$100000000\n1\n'
  table_case "decimal out of range" 6 '0\n\n\n0\n1\n2147483648\n'
  table_case "lone prefix" 1 '$\n'
  table_case "sign then blank" 1 '- 1\n'
  table_case "tab is no blank" 1 '\t1\n'
  table_case "off-screen points" 0 '0\n\n\n0\n-500\n-500\n0\n5000\n5000\n0\n\n0\n2147483647\n0\n0\n-2147483648\n-1\n'
  table_case "launches that start nothing harmful" 0 '0\n\n'"$FIXTURES"'/true --x\n0\n1\n2\n0\n3\n4\n0\nno-such-program-here\n0\n5\n6\n0\n7\n8\n'
  table_case "launch into a missing folder" 0 '0\n\n/no/such/folder/prog a/b\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n'
  # Programs that cannot start: the run passes over them and says why.
  cannot_start_case() {  # cannot_start_case NAME LINE3 LINE11
    table_case "$1" 0 "0\n\n%s\n0\n1\n2\n0\n3\n4\n0\n%s\n0\n5\n6\n0\n7\n8\n" "$2" "$3"
  }
  cannot_start_case "text file without #!, and no execute permission" "$WORK/bin/no-shebang" "$WORK/bin/not-executable"
  cannot_start_case "a folder, and a missing interpreter" "$WORK/bin/folder" "$WORK/bin/lost-interpreter x"
  cannot_start_case "found on PATH after the folder entered, and a script" "no-shebang" "$WORK/bin/script --x"
  cannot_start_case "control bytes in a quoted name" "\"/no/$(printf '\e]0;OWNED\a\e[2J')\" x" "\"\" $FIXTURES/true"
  cannot_start_case "argument list too long" "$FIXTURES/true $(head -c 140000 /dev/zero | tr '\0' a)" ""
  # Binary garbage: whatever it reads as, both agree.
  head -c 3000 /dev/urandom >TUNZO2.CFG 2>/dev/null; compare "binary garbage"
  rm -f TUNZO2.CFG; compare "no script file" 0
  echo "info: $PASSED scripts agreed"
}

# --- Random scripts from the same grammar.
case_random_scripts() {
  pick() { local -n list=$1; echo "${list[RANDOM % ${#list[@]}]}"; }
  DELAYS=("0" "0" "-1" "\$0" "  0" "+0" "-0" "0x0" "\$FFFFFFFF" "-2147483648" "00")
  POINTS=("0" "10" "  77" "+120" "-5" "\$1F4" "0x10" "0X0a" "x7" "X7f" "-\$10" "\$FFFFFFFE" "1279" "1300" "-2000" "2147483647" "-2147483648" "0012")
  BAD=("" " " "abc" "1 " "1.5" "\$" "0x" "--1" "+-1" "2147483648" "\$123456789" "1e3" "٣")
  LAUNCHES=("" "$FIXTURES/true" "true with args" "no-such-program" "/no/such/dir/prog x" "\"$FIXTURES/true\"" "   "
    "$WORK/bin/no-shebang" "$WORK/bin/not-executable x" "$WORK/bin/folder" "./script" "no-shebang")
  TITLES=("" "Some window" "é title" "  ")

  random_line() {  # random_line ROLE
    if [ $((RANDOM % 14)) -eq 0 ] && [ "$1" != title ] && [ "$1" != launch ]; then pick BAD; return; fi
    case $1 in
      wait) pick DELAYS ;;
      title) pick TITLES ;;
      launch) pick LAUNCHES ;;
      point) pick POINTS ;;
    esac
  }

  ROLES=(wait title launch wait point point wait point point wait launch wait point point wait point point)
  random_script() {
    local count=17 ending='\n' i text
    case $((RANDOM % 10)) in 0) count=$((RANDOM % 17)) ;; 1) count=$((17 + RANDOM % 3)) ;; esac
    case $((RANDOM % 4)) in 0) ending='\r\n' ;; 1) [ $((RANDOM % 5)) -eq 0 ] && ending='\r' ;; esac
    : >TUNZO2.CFG
    for ((i = 0; i < count; i++)); do
      text=$(random_line "${ROLES[i]:-title}")
      printf '%s' "$text" >>TUNZO2.CFG
      case $((RANDOM % 40)) in
        0) printf '\032cut %s' "$RANDOM" >>TUNZO2.CFG ;;
        1) printf '\000after' >>TUNZO2.CFG ;;
      esac
      # shellcheck disable=SC2059
      printf "$ending" >>TUNZO2.CFG
    done
    [ $((RANDOM % 10)) -eq 0 ] && printf '\032' >>TUNZO2.CFG
    return 0
  }

  for ((n = 1; n <= RANDOM_CASES; n++)); do
    random_script
    compare "random script $n"
  done
  echo "info: $PASSED scripts agreed"
}

# --- Argument vectors: a launched recorder writes what it received; the
# checker showed the same, argument for argument, argv[0] included.
case_argument_vectors() {
  export ARGV_RECORDER_LOG=$WORK/argv.log
  argv_case() {  # argv_case NAME ARGUMENTS_AFTER_THE_PROGRAM
    local name=$1 line="$ARGV_RECORDER $2"
    rm -f "$ARGV_RECORDER_LOG"
    write_script TUNZO2.CFG 0 "" "$line" 0 1 1 0 1 1 0 "" 0 1 1 0 1 1
    local shown received
    shown=$(check_here --json | jq -r '.steps[2].program | "argc \(.arguments | length)", .arguments[]')
    timeout 30 env PATH="$FIXTURES" "$TUNZO" /O 2>"$WORK/stderr" || fail "$name: the run failed"
    wait_until 30 test -s "$ARGV_RECORDER_LOG" || true
    received=$(cat "$ARGV_RECORDER_LOG" 2>/dev/null)
    expect_eq "argument vector: $name" "$received" "$shown"
  }
  argv_case "plain words" 'a b  c'
  argv_case "double quotes group and go" '"a b" "" c"d e"f'
  argv_case "a redirection through sh -c is one argument" '-c "xmessage -print \"Yes\" > /tmp/answer.txt"'
  argv_case "single quotes and backslashes are ordinary" "'a b' \\x \\\"q"
  argv_case "an unclosed quote runs to the end" 'x "open to the end'
  argv_case "empty quotes where an argument begins" '"" x ""'
  argv_case "a tab inside quotes, and UTF-8" "\"a$(printf '\t')b\" é"

  echo "info: $PASSED scripts agreed"
}

run_cases "$@"
