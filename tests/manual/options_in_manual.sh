#!/usr/bin/env bash
# Every option a program accepts, as its own usage lists it, and every
# TUNZO_ variable it reads, as its binary names it, is in its manual page;
# the checker's are in the Windows read-me too, which TunzoCheck.exe shares.
# A newcomer who finds an option in --help finds it explained.
set -euo pipefail
: "${TUNZO:?} ${TUNZO_CHECK:?} ${MANUAL_DIR:?folder of the rendered pages} ${SOURCE_DIR:?}"
source "$SOURCE_DIR/tests/lib/assert.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tunzo-manual.XXXXXX")
trap 'rm -rf "$work"' EXIT

options_of() {  # options_of PROGRAM: the options its --help names
  "$1" --help | grep -oE '(^|[][ |])(--[a-z][a-z-]*|/O)\b' | sed 's/^[][ |]//' | sort -u
}
variables_of() {  # variables_of PROGRAM: the TUNZO_ variables its binary names
  # A name can also show as a cut piece of itself where the compiler stored
  # it in parts: a name that another one begins with is such a piece.
  strings -a "$1" | grep -oE '\bTUNZO_[A-Z_]+\b' | sort -u | awk 'NR > 1 && index($0, previous) != 1 {print previous} {previous = $0} END {if (NR) print previous}'
}
missing_in() {  # missing_in TEXT_FILE WORD...: the words the text lacks
  local word missing=""
  for word in "${@:2}"; do grep -qwF -- "$word" "$1" || missing+=" $word"; done
  echo "${missing# }"
}

MANWIDTH=100 man -l "$MANUAL_DIR/tunzo.1" 2>/dev/null | col -bx >"$work/tunzo"
MANWIDTH=100 man -l "$MANUAL_DIR/tunzo-check.1" 2>/dev/null | col -bx >"$work/tunzo-check"
python3 "$SOURCE_DIR/docs/manual/render_manual.py" --format text --platform windows \
  --define PROJECT_VERSION=0 "$SOURCE_DIR/docs/manual/README.txt.md" "$work/README.txt"

mapfile -t tunzo_options < <(options_of "$TUNZO")
mapfile -t check_options < <(options_of "$TUNZO_CHECK")
mapfile -t tunzo_variables < <(variables_of "$TUNZO")
# The usages must list something, or this test would prove nothing.
check "tunzo --help lists /O" grep -qx /O <(printf "%s\n" "${tunzo_options[@]}")
check "tunzo-check --help lists --record and --schedule" grep -qx -e --record <(printf '%s\n' "${check_options[@]}")
check "tunzo names TUNZO_TRACE" grep -qx TUNZO_TRACE <(printf '%s\n' "${tunzo_variables[@]}")

# The synopsis keeps its forms one a line (a line's break is the source's).
synopsis_forms() { sed -n '/^SYNOPSIS$/,/^[A-Z]/p' "$1" | grep -c "^ *$2 "; }
expect_eq "tunzo(1): the synopsis's forms, one a line" 3 "$(synopsis_forms "$work/tunzo" tunzo)"
expect_eq "tunzo-check(1): the synopsis's forms, one a line" 6 "$(synopsis_forms "$work/tunzo-check" tunzo-check)"

expect_eq "tunzo(1) explains every option of tunzo --help" "" "$(missing_in "$work/tunzo" "${tunzo_options[@]}")"
expect_eq "tunzo(1) explains every TUNZO_ variable tunzo reads" "" "$(missing_in "$work/tunzo" "${tunzo_variables[@]}")"
expect_eq "tunzo-check(1) explains every option of tunzo-check --help" "" \
  "$(missing_in "$work/tunzo-check" "${check_options[@]}")"
expect_eq "the Windows read-me names every option of the checker" "" \
  "$(missing_in "$work/README.txt" "${check_options[@]}")"
expect_eq "the Windows read-me names every TUNZO_ variable" "" "$(missing_in "$work/README.txt" "${tunzo_variables[@]}")"
finish
