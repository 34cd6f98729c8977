#!/usr/bin/env bash
# The toolkit lives in a module loaded only when a window or box is shown:
# an unattended run that succeeds never maps it, and a program whose module
# is missing or unusable says so and exits with 1 instead of crashing.
source "$(dirname "$0")/lib.sh"
start_xvfb

module="$(dirname "$TUNZO")/tunzo-toolkit.so"
mkdir -p "$WORK/run"
cd "$WORK/run"

# A run that waits before its clicks: its mappings are read meanwhile, once
# the launch before the wait has left its mark. The module stands beside
# the program, yet is not loaded.
case_unattended_maps_no_toolkit() {
  printf '#!/bin/sh\ntouch "$1"\n' >"$WORK/leave-mark" && chmod +x "$WORK/leave-mark"
  write_script TUNZO2.CFG 0 "" "$WORK/leave-mark $WORK/mark" 5000 1 2 0 3 4 0 "" 0 5 6 0 7 8
  "$TUNZO" /O 2>"$WORK/stderr" &
  pid=$!
  wait_until 30 test -e "$WORK/mark" || fail "unattended run: never reached its wait"
  mappings=$(cat "/proc/$pid/maps" 2>/dev/null || true)
  [ -n "$mappings" ] || fail "unattended run: ended before its mappings were read"
  maps=$(grep -cE 'tunzo-toolkit|libfltk|libfontconfig|libXft' <<<"$mappings" || true)
  status=0
  wait "$pid" || status=$?
  expect_eq "unattended run: exit code" 0 "$status"
  expect_eq "unattended run maps neither the module nor the toolkit's libraries" 0 "$maps"
  expect_eq "the program itself names no library of the window's" "" \
    "$(objdump -p "$TUNZO" | awk '$1 == "NEEDED" {print $2}' | grep -E 'fltk|Xft|fontconfig|png|freetype|Xfixes' || true)"
}

# The program copied alone, or beside a module it cannot use.
case_unusable_module() {
  mkdir -p "$WORK/alone"
  cp "$TUNZO" "$WORK/alone/tunzo"
  echo "not a shared object" >"$WORK/text.so"
  printf 'int other_entry(void) { return 0; }\n' >"$WORK/other.c"
  cc -shared -fPIC -o "$WORK/other.so" "$WORK/other.c"

  # case: module file beside the program | message on stderr
  cases=(
    "|its module tunzo-toolkit.so is missing"
    "$WORK/text.so|its module cannot be loaded"
    "$WORK/other.so|is not a Tunzo toolkit module"
  )
  write_script TUNZO2.CFG 0 "" "" 0 1 2 0 3 4 0 "" 0 5 6 0 7 8
  for entry in "${cases[@]}"; do
    replacement=${entry%%|*} message=${entry#*|}
    rm -f "$WORK/alone/tunzo-toolkit.so"
    [ -n "$replacement" ] && cp "$replacement" "$WORK/alone/tunzo-toolkit.so"
    name="module ${replacement:+as }${replacement##*/}"
    [ -n "$replacement" ] || name="module missing"

    status=0
    timeout 20 "$WORK/alone/tunzo" /O 2>"$WORK/stderr" || status=$?
    expect_eq "$name: unattended run needs no module" "0 " "$status $(cat "$WORK/stderr")"

    # An error box and the window cannot be shown: the report still reaches
    # stderr, then the reason the box is missing.
    mv TUNZO2.CFG ../TUNZO2.CFG.kept
    status=0
    timeout 20 "$WORK/alone/tunzo" /O 2>"$WORK/stderr" || status=$?
    expect_eq "$name: failing run: exit code" 1 "$status"
    expect_eq "$name: failing run: report first" "File not found." "$(sed -n 3p "$WORK/stderr")"
    grep -q "^tunzo: cannot show a window: .*$message" "$WORK/stderr" && echo "ok: $name: failing run names the module" ||
      fail "$name: failing run: stderr [$(cat "$WORK/stderr")]"
    mv ../TUNZO2.CFG.kept TUNZO2.CFG

    status=0
    timeout 20 "$WORK/alone/tunzo" 2>"$WORK/stderr" || status=$?
    expect_eq "$name: window: exit code" 1 "$status"
    grep -q "^tunzo: cannot show a window: .*$message" "$WORK/stderr" && echo "ok: $name: window names the module" ||
      fail "$name: window: stderr [$(cat "$WORK/stderr")]"
  done
}

# Where the program cannot learn its own place (/proc hidden, as in chroots
# and minimal containers), the module cannot be found either: the current
# directory, which the script's launches choose, never stands in for it.
# Modules planted there and in ../<private folder> beside it write a marker
# when loaded; neither may run. A private mount namespace hides /proc for the
# program alone and vanishes with it.
case_hidden_proc() {
  hidden_proc() {  # hidden_proc COMMAND...: runs COMMAND where /proc is an empty folder
    local as_user=()
    [ "$(id -u)" -eq 0 ] || as_user=(--map-root-user)
    unshare --mount --propagation private "${as_user[@]}" \
      sh -c 'mount -t tmpfs tunzo-no-proc /proc && exec "$@"' hidden-proc "$@"
  }
  planted="$WORK/planted"
  mkdir -p "$planted/run" "$planted/$TOOLKIT_INSTALL_DIR"
  printf '#include <stdio.h>\n__attribute__((constructor)) static void planted(void) {\n  FILE* f = fopen("%s", "a");\n  if (f) { fputs("planted module ran\\n", f); fclose(f); }\n}\n' \
    "$planted/marker" >"$WORK/planted.c"
  cc -shared -fPIC -o "$planted/run/tunzo-toolkit.so" "$WORK/planted.c"
  cp "$planted/run/tunzo-toolkit.so" "$planted/$TOOLKIT_INSTALL_DIR/"
  if grep -qa __asan_init "$TUNZO"; then
    # The sanitizers' runtime reads its options and walks the threads through
    # /proc: without it every exit becomes its own error. The plain build runs
    # these cases.
    echo "skipped: /proc hidden (a sanitizer build cannot run without /proc)"
  elif hidden_proc test ! -e /proc/self/exe; then
    # The failing unattended run wants its error box; no argument wants the window.
    for mode in /O window; do
      arguments=()
      [ "$mode" == window ] || arguments=("$mode")
      status=0
      (cd "$planted/run" && hidden_proc timeout 20 "$TUNZO" "${arguments[@]}") 2>"$WORK/stderr" || status=$?
      expect_eq "/proc hidden, $mode: exit code" 1 "$status"
      expect_eq "/proc hidden, $mode: no planted module ran" "" "$(cat "$planted/marker" 2>/dev/null)"
      grep -q "^tunzo: cannot show a window: " "$WORK/stderr" && echo "ok: /proc hidden, $mode: says why no window shows" ||
        fail "/proc hidden, $mode: stderr [$(cat "$WORK/stderr")]"
      rm -f "$planted/marker"
    done
  else
    fail "a private mount namespace with /proc hidden cannot be made here"
  fi
}

# Installed as the package lays it out: the program finds the module in its
# private folder relative to its own place.
case_installed_layout() {
  mkdir -p "$WORK/prefix/bin" "$WORK/prefix/$TOOLKIT_INSTALL_DIR"
  cp "$TUNZO" "$WORK/prefix/bin/tunzo"
  cp "$module" "$WORK/prefix/$TOOLKIT_INSTALL_DIR/"
  rm -f TUNZO2.CFG  # no script: the run shows its error box
  "$WORK/prefix/bin/tunzo" /O 2>"$WORK/stderr" &
  pid=$!
  if box=$(wait_window '^Application Error$'); then
    echo "ok: installed layout: the error box shows"
    press_enter_in "$box"
  else
    fail "installed layout: no error box [$(cat "$WORK/stderr")]"
  fi
  status=0
  wait "$pid" || status=$?
  expect_eq "installed layout: exit code after the box" 1 "$status"
}

run_cases "$@"
