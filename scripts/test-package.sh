#!/usr/bin/env bash
# Makes a release twice and tries what it ships as a user would.
#
# The release: scripts/release.sh run from two copies of this checkout at
# different paths, at different times (the second under faketime, 400 days
# on), under umasks 0077 and 0000, other time zones and locales. Every file
# must come out the same, bit for bit; where one differs, diffoscope shows
# why. SHA256SUMS must list and match what the release holds, and no file
# may name a folder of the build.
# Linux: the release's .deb, whose dependencies must be what dpkg-shlibdeps
# computes from the program's libraries, in which lintian finds no error, no
# warning and no hardening tag, whose programs and module pass
# hardening-check, and whose folders are 0755 whatever the packer's umask.
# The .deb is unpacked into a scratch root and, when this runs as root,
# installed for real with apt; the installed tunzo then performs a small
# script on a private Xvfb, and its manual page is rendered.
# Windows: the release's .zip of the i686 build, when the Windows program is
# part of the source: Tunzo.exe, TunzoCheck.exe, README.txt and LICENSE.txt.
# The scheduling examples in the .deb: the systemd units pass systemd-analyze
# verify, and the crontab line performs a script when run as cron runs it.
# The .zip also holds a Task Scheduler task; the installer (.msi) made from
# it must be reproducible (tests/win32/msi.sh installs it under Wine).
#
# Usage: scripts/test-package.sh        (as root for the real installation)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

version=$(sed -n 's/^project(Tunzo VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
copyright_line=$(grep -m1 '^Copyright ' LICENSE)
work=$(mktemp -d "${TMPDIR:-/tmp}/tunzo-package.XXXXXX")
# Everything this suite starts carries its mark (scripts/test-processes.sh)
# and ends with it; the programs it runs write their temporary files and
# their home folder's settings inside its folder.
source scripts/test-processes.sh
mkdir -p "$work/tmp" "$work/home"
export TUNZO_TEST_RUN=$work TMPDIR=$work/tmp HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
# The first release's build folders, kept for the checks that look inside.
linux_build=$work/release-a/build/linux
windows_build=$work/release-a/build/mingw-i686
XVFB_PID=""

cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  end_marked_processes TUNZO_TEST_RUN "$work"
  rm -rf "$work"
}
trap cleanup EXIT
source scripts/private-xvfb.sh
source scripts/x-desktop.sh

source tests/lib/assert.sh

# The Debian packages that hold the shared libraries the programs and modules
# name themselves (not those that their libraries bring along).
owning_packages() {  # owning_packages FILE...
  local file
  for file in "$@"; do owning_packages_of "$file"; done | sort -u
}
owning_packages_of() {  # owning_packages_of FILE
  local libraries
  libraries=$(ldd "$1")
  objdump -p "$1" | awk '$1 == "NEEDED" {print $2}' | while read -r soname; do
    local library
    # ldd names the dynamic loader by its path alone, without "=>".
    library=$(awk -v soname="$soname" '$1 == soname && $2 == "=>" {print $3}
      substr($1, length($1) - length(soname)) == "/" soname {print $1}' <<<"$libraries")
    # With /lib merged into /usr/lib, dpkg knows a library under one of both names.
    dpkg -S "$library" 2>/dev/null || dpkg -S "$(realpath "$library")" 2>/dev/null || echo "$soname: not from a package"
  done | cut -d: -f1 | sort -u
}

# The Depends field as dpkg-shlibdeps computes it for programs and modules.
shlibdeps_of() {  # shlibdeps_of FILE...
  local scratch="$work/shlibdeps"
  mkdir -p "$scratch/debian"
  touch "$scratch/debian/control"
  (cd "$scratch" && dpkg-shlibdeps -O "$@" 2>/dev/null) | sed -n 's/^shlibs:Depends=//p'
}


# Runs PROGRAM /O on a script that starts a small program and clicks four
# times; checks the exit code, the launch and where the pointer ended.
perform_tiny_script() {  # perform_tiny_script PROGRAM
  local program=$1 run="$work/run" tools="$work/tools" status=0
  rm -rf "$run" "$tools"
  mkdir -p "$run" "$tools"
  printf '#!/bin/sh\npwd >started-in\n' >"$tools/mark"
  chmod +x "$tools/mark"
  # With no window manager the hidden window's client area starts at (434, 165).
  printf '%s\n' 0 "" "$tools/mark" 0 10 20 0 30 40 0 "" 0 50 60 0 70 80 >"$run/TUNZO2.CFG"
  (cd "$run" && timeout 30 "$program" /O 2>"$work/stderr") || status=$?
  expect_eq "$program /O performs a script: exit code" 0 "$status"
  [ -s "$work/stderr" ] && cat "$work/stderr" >&2
  for _ in $(seq 300); do [ -s "$tools/started-in" ] && break; sleep 0.1; done
  expect_eq "$program /O started the script's program in its own folder" "$tools" "$(cat "$tools/started-in" 2>/dev/null)"
  expect_eq "$program /O left the pointer at the fourth point" "504 245" "$(pointer_location)"
}

# The licence's terms: LICENSE from its permission paragraph on.
license_terms() {
  sed -n '/^Permission is hereby granted/,$p' LICENSE
}

# lintian over everything the .deb holds: no error and no warning, and none
# of its hardening tags (information only, so shown on request).
lint_package() {  # lint_package DEB
  local as_root=()
  [ "$(id -u)" -eq 0 ] && as_root=(--allow-root)
  if lintian "${as_root[@]}" --display-info --fail-on error,warning "$1" >"$work/lintian.log" 2>&1; then
    pass "lintian finds no error and no warning"
  else
    fail "lintian finds no error and no warning"
    cat "$work/lintian.log" >&2
  fi
  expect_eq "lintian finds no hardening tag" "" "$(grep -E '^[A-Z]: [^ ]+: hardening-' "$work/lintian.log")"
}

# Debian's hardening in the programs and the module: PIE, the stack
# protector, the checked C library calls, RELRO and BIND_NOW, control-flow
# and stack-clash protection. A checked call shows in a binary only where a
# buffer's size is known to the compiler but the length is not: tunzo-check
# has such calls; tunzo and the module have none (their buffers are sized
# where they are declared or live in C++ containers, and tunzo writes with
# write(2)), so for them hardening-check's verdict on the checks says
# nothing, and that their code was compiled with the checks is read from the
# build instead. The package's lintian override for tunzo says the same.
# The control-flow mark (IBT, SHSTK) reaches a program only when every
# object linked into it carries it, the C library's start files included;
# where those lack it (Debian 12's do), the linker rightly leaves it off
# every program built here, so hardening-check is asked for it only where
# the start files carry it, and otherwise every object of the release is.
check_hardening() {  # check_hardening PROGRAM CHECKER MODULE
  local cf_option=() start_file unmarked_start_files=""
  for start_file in Scrt1.o crti.o crtn.o; do
    readelf -n "$(gcc -print-file-name="$start_file")" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' ||
      unmarked_start_files+=" $start_file"
  done
  if [ -n "$unmarked_start_files" ]; then
    cf_option=(--nocfprotection)
    echo "note: the C library's start files ($unmarked_start_files ) carry no IBT/SHSTK mark here, so no program" \
      "linked here can carry it; hardening-check is not asked for control-flow protection, each object is instead"
  fi
  if hardening-check "${cf_option[@]}" "$2" >"$work/hardening.log" 2>&1 &&
    hardening-check "${cf_option[@]}" --nofortify "$1" "$3" >>"$work/hardening.log" 2>&1; then
    pass "hardening-check passes for tunzo, tunzo-check and the toolkit module"
  else
    fail "hardening-check passes for tunzo, tunzo-check and the toolkit module"
    cat "$work/hardening.log" >&2
  fi
  local flag
  for flag in -D_FORTIFY_SOURCE=2 -fcf-protection -fstack-clash-protection; do
    expect_eq "every object of the Linux release is compiled with $flag" "" \
      "$(awk -v flag="$flag" '/^build [^ ]*\.o:/ {object = $2; next}
        object && /^  FLAGS = / {if (index($0 " ", " " flag " ") == 0) print object; object = ""}' "$linux_build/build.ninja")"
  done
  check "the Linux release's build has objects to read the flags of" grep -q -E '^build src/platform/x11/CMakeFiles/tunzo\.dir/[^ ]*\.o:' "$linux_build/build.ninja"
  # What the compiler made of -fcf-protection: the mark in each object.
  local object unmarked="" objects=0
  while IFS= read -r -d '' object; do
    objects=$((objects + 1))
    readelf -n "$object" | grep -q 'x86 feature: IBT, SHSTK' || unmarked+=" ${object#"$linux_build/"}"
  done < <(find "$linux_build/src" -name '*.o' -print0)
  expect_eq "every object of the Linux release's programs and module carries the IBT and SHSTK mark" "" "$unmarked"
  check "the Linux release's build has objects to read the marks of" test "$objects" -gt 0
}

# The modes of a .deb's members, "MODE PATH" a line.
deb_modes() {  # deb_modes DEB
  dpkg-deb -c "$1" | awk '{print $1, $6}'
}

# Every folder 0755, whatever the umask of whoever packs: the release's
# .deb, and cpack run again on its build under umasks 0000 and 0077 (which
# gave world-writable and private folders) holds the same modes.
check_folder_modes() {  # check_folder_modes DEB
  expect_eq "every folder in the .deb is 0755" "" "$(deb_modes "$1" | grep '^d' | grep -v '^drwxr-xr-x ')"
  local mask repacked
  for mask in 0000 0077; do
    rm -rf "$work/repack-$mask"
    (umask "$mask" && cd "$linux_build" && cpack -G DEB -B "$work/repack-$mask" >"$work/repack-$mask.log" 2>&1)
    repacked=$(ls "$work/repack-$mask"/*.deb 2>/dev/null)
    expect_eq "cpack under umask $mask: the same modes as the release" "$(deb_modes "$1")" \
      "$([ -f "$repacked" ] && deb_modes "$repacked")"
  done
}

# The copyright file in Debian's machine-readable format says what LICENSE
# says, and the changelog's newest entry is this version.
check_package_documents() {  # check_package_documents ROOT
  local doc="$1/usr/share/doc/tunzo"
  expect_eq "the copyright file names the holders of LICENSE" "Copyright: ${copyright_line#Copyright (c) }" \
    "$(grep '^Copyright: ' "$doc/copyright")"
  expect_eq "the copyright file's licence text is LICENSE's" "$(license_terms)" \
    "$(sed -n '/^License: Expat$/,$p' "$doc/copyright" | tail -n +2 | sed 's/^ //; s/^\.$//')"
  check "the README is the project's, as it stands" cmp -s README.md <(zcat "$doc/README.md.gz")
  zcat "$doc/changelog.gz" >"$work/changelog"
  expect_eq "the changelog's newest entry is this version" "$version" \
    "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)"
}

# Runs PROGRAM /O where there is no script: the box comes from the toolkit
# module, which the program must find from where it is installed.
shows_error_box() {  # shows_error_box PROGRAM
  local program=$1 status=0 box=""
  mkdir -p "$work/empty"
  (cd "$work/empty" && exec timeout 30 "$program" /O 2>"$work/stderr") &
  local pid=$!
  box=$(wait_window '^Application Error$' 10) && press_enter_in "$box"
  wait "$pid" || status=$?
  check "$program /O without a script shows its error box" test -n "$box"
  expect_eq "$program /O without a script: exit code" 1 "$status"
  grep -q 'cannot show' "$work/stderr" && cat "$work/stderr" >&2
}

check_manual_page() {  # check_manual_page FILE [SECTION...]
  local file=$1
  shift
  local sections=("$@")
  [ ${#sections[@]} -eq 0 ] && sections=(NAME SYNOPSIS MODES "THE SCRIPT FILE" "EXIT STATUS" DIAGNOSTICS "RUN IT ON A SCHEDULE" NOTES EXAMPLES)
  local page
  page=$(MANWIDTH=80 man -l "$file" 2>"$work/man-warnings" | col -bx)
  # man shows few of troff's warnings; all of them (-ww) catch a mistyped macro.
  zcat -f "$file" | groff -man -ww -z 2>>"$work/man-warnings"
  check "man -l renders $file without warnings" test ! -s "$work/man-warnings"
  [ -s "$work/man-warnings" ] && cat "$work/man-warnings" >&2
  check "the manual page shows version $version" grep -q "^Tunzo $version " <<<"$page"
  local section missing=""
  for section in "${sections[@]}"; do
    grep -qx "$section" <<<"$page" || missing+=" [$section]"
  done
  expect_eq "the manual page has its sections" "" "$missing"
}

test_linux_package() {
  echo "--- the release's .deb"
  local deb
  deb=$(ls "$release"/*.deb 2>/dev/null)
  expect_eq "one .deb named by package, version and architecture" \
    "$release/tunzo_${version}_$(dpkg --print-architecture).deb" "$deb"
  [ -f "$deb" ] || return
  expect_eq ".deb version" "$version" "$(dpkg-deb -f "$deb" Version)"

  local root="$work/root"
  dpkg -x "$deb" "$root"
  local program="$root/usr/bin/tunzo"
  local module="$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tunzo/tunzo-toolkit.so"
  check "the .deb holds an executable /usr/bin/tunzo" test -x "$program"
  check "the .deb holds the toolkit module in tunzo's private folder" test -f "$module"
  local checker="$root/usr/bin/tunzo-check"
  check "the .deb holds an executable /usr/bin/tunzo-check" test -x "$checker"
  expect_eq "the packaged tunzo --version names the package's version" "tunzo $version" "$("$program" --version 2>&1)"
  expect_eq ".deb dependencies are those dpkg-shlibdeps computes for the programs and the module" \
    "$(shlibdeps_of "$program" "$checker" "$module")" "$(dpkg-deb -f "$deb" Depends)"
  local depends missing=""
  depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | awk '{print $1}')
  for package in $(owning_packages "$program" "$checker" "$module"); do
    grep -qx "${package%%:*}" <<<"$depends" || missing+=" $package"
  done
  expect_eq "every library the programs load comes from a dependency" "" "$missing"
  expect_eq "tunzo-check loads no toolkit" "" "$(ldd "$checker" | grep -i fltk)"
  # The module is no system library: nothing to run ldconfig for.
  expect_eq "the .deb has no maintainer scripts" "" \
    "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'preinst|postinst|prerm|postrm')"

  local files
  files=$(cd "$root" && find . -type f | LC_ALL=C sort | paste -sd' ')
  expect_eq "the .deb holds the programs, the toolkit module, manual pages, desktop entry, icons, README and docs pages, copyright, changelog, scheduling examples and lintian overrides" \
    "./usr/bin/tunzo ./usr/bin/tunzo-check .${module#"$root"} ./usr/share/applications/tunzo.desktop ./usr/share/doc/tunzo/README.md.gz ./usr/share/doc/tunzo/changelog.gz ./usr/share/doc/tunzo/copyright ./usr/share/doc/tunzo/examples/tunzo-nightly.service ./usr/share/doc/tunzo/examples/tunzo-nightly.timer ./usr/share/doc/tunzo/examples/tunzo.crontab ./usr/share/doc/tunzo/recipes.md.gz ./usr/share/doc/tunzo/scheduling.md.gz ./usr/share/icons/hicolor/48x48/apps/tunzo.png ./usr/share/icons/hicolor/scalable/apps/tunzo.svg ./usr/share/lintian/overrides/tunzo ./usr/share/man/man1/tunzo-check.1.gz ./usr/share/man/man1/tunzo.1.gz" \
    "$files"
  cmake --install "$linux_build" --prefix "$work/prefix/usr" >/dev/null
  expect_eq "cmake --install installs what the .deb holds" \
    "$files" "$(cd "$work/prefix" && find . -type f | LC_ALL=C sort | paste -sd' ')"

  local desktop="$root/usr/share/applications/tunzo.desktop"
  check "the desktop entry is valid" desktop-file-validate "$desktop"
  local icon
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  check "the desktop entry's icon is installed as SVG and 48-pixel PNG" \
    test -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" -a \
    -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png"
  expect_eq "the 48-pixel icon is 48 by 48" "48 48" \
    "$(file -b "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" | sed -n 's/.*, \([0-9]*\) x \([0-9]*\),.*/\1 \2/p')"
  check_manual_page "$root/usr/share/man/man1/tunzo.1.gz"
  check_manual_page "$root/usr/share/man/man1/tunzo-check.1.gz" NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES
  # The recipe offline: each page's EXAMPLES record, check, run and schedule.
  local page recipe step steps_missing
  for page in tunzo tunzo-check; do
    recipe=$(MANWIDTH=200 man -l "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null | col -bx | sed -n '/^EXAMPLES$/,/^[A-Z]/p')
    steps_missing=""
    for step in '^ +tunzo-check --record ' '^ +tunzo-check$' '^ +tunzo /O' '^ +tunzo-check --schedule ' 'sh -c'; do
      grep -qE -- "$step" <<<"$recipe" || steps_missing+=" [$step]"
    done
    expect_eq "$page(1) EXAMPLES: record, check, run, schedule, and sh -c's quoting" "" "$steps_missing"
  done
  check_package_documents "$root"
  lint_package "$deb"
  check_hardening "$program" "$checker" "$module"
  check_folder_modes "$deb"

  start_private_xvfb "$work/xvfb.log" -noreset
  if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the .deb is not installed for real; running it from the scratch root"
    perform_tiny_script "$program"
    shows_error_box "$program"
    check_schedule_examples "$root/usr/share/doc/tunzo/examples" "$program"
    return
  fi
  install_for_real "$deb"
}

# The scheduling examples of the .deb in folder EXAMPLES, for PROGRAM (the
# installed /usr/bin/tunzo, or where the .deb was unpacked): the systemd
# units pass systemd-analyze verify and carry what a nightly run needs; the
# crontab line, run as cron runs it, performs the script of its folder.
check_schedule_examples() {  # check_schedule_examples EXAMPLES PROGRAM
  local examples=$1 program=$2 units="$work/units"
  # A private home and runtime folder (mode 0700, which verify demands).
  mkdir -p "$units" "$work/runtime" "$work/units-home"
  chmod 0700 "$work/runtime"
  # verify wants the program in place: where it is not installed, its copy
  # in the scratch root stands in.
  sed "s|^ExecStart=/usr/bin/tunzo |ExecStart=$program |" "$examples/tunzo-nightly.service" >"$units/tunzo-nightly.service"
  cp "$examples/tunzo-nightly.timer" "$units/"
  # Unknown keys and bad values are only warned about: any output fails.
  expect_eq "systemd-analyze --user verify passes the service and timer, silently" "" \
    "$(cd "$units" && HOME="$work/units-home" XDG_RUNTIME_DIR="$work/runtime" systemd-analyze --user verify \
      ./tunzo-nightly.service ./tunzo-nightly.timer 2>&1 || echo "exit code $?")"
  local line missing=""
  for line in Type=oneshot 'ExecStart=/usr/bin/tunzo /O' 'WorkingDirectory=%h/tunzo-jobs/nightly' \
    Environment=DISPLAY=:0 'Environment=XAUTHORITY=%h/.Xauthority' Environment=TUNZO_NO_BOX=1 KillMode=process; do
    grep -qxF "$line" "$examples/tunzo-nightly.service" || missing+=" [$line]"
  done
  expect_eq "the service runs tunzo /O in the script's folder, on the session's display, without a box, leaving its programs" \
    "" "$missing"
  # The system-service variant, its three commented lines taken in, as a
  # system unit: %h would be root's home there, so the paths that count (the
  # last of each) must be absolute, and the user named.
  local system_units="$work/system-units"
  mkdir -p "$system_units"
  sed 's/^#\(User=\|WorkingDirectory=\|Environment=XAUTHORITY=\)/\1/' "$units/tunzo-nightly.service" \
    >"$system_units/tunzo-nightly.service"
  cp "$examples/tunzo-nightly.timer" "$system_units/"
  expect_eq "systemd-analyze verify passes the system-service variant and the timer, silently" "" \
    "$(cd "$system_units" && systemd-analyze verify ./tunzo-nightly.service ./tunzo-nightly.timer 2>&1 ||
      echo "exit code $?")"
  expect_eq "the system-service variant: its user, and its folder and authority file as absolute paths" \
    "User=alice WorkingDirectory=/home/alice/tunzo-jobs/nightly Environment=XAUTHORITY=/home/alice/.Xauthority" \
    "$(for key in User= WorkingDirectory= Environment=XAUTHORITY=; do
      grep "^$key" "$system_units/tunzo-nightly.service" | tail -n1
    done | paste -sd' ')"
  expect_eq "the timer starts it at 02:00" "OnCalendar=*-*-* 02:00:00" "$(grep '^OnCalendar=' "$examples/tunzo-nightly.timer")"

  # The failure hook and the clean-up the service suggests, once uncommented,
  # pass verify too (with a unit of the user's for the hook to start).
  local hook missing_hints=""
  for hook in '#OnFailure=' '#ExecStopPost=-/usr/bin/pkill '; do
    grep -q "^$hook" "$examples/tunzo-nightly.service" || missing_hints+=" [$hook]"
  done
  expect_eq "the service carries a commented failure hook and clean-up" "" "$missing_hints"
  sed -i 's/^#OnFailure=/OnFailure=/; s/^#ExecStopPost=/ExecStopPost=/' "$units/tunzo-nightly.service"
  printf '[Service]\nType=oneshot\nExecStart=/bin/true\n' >"$units/tunzo-failed.service"
  expect_eq "systemd-analyze --user verify passes the service with its hook and clean-up uncommented" "" \
    "$(cd "$units" && HOME="$work/units-home" XDG_RUNTIME_DIR="$work/runtime" systemd-analyze --user verify \
      ./tunzo-nightly.service ./tunzo-nightly.timer 2>&1 || echo "exit code $?")"

  local entry
  entry=$(grep -v '^#' "$examples/tunzo.crontab" | grep -v '^$')
  expect_eq "the crontab holds one line, at 02:00 every day" "0 2 * * *" "$(cut -d' ' -f1-5 <<<"$entry")"
  local stamp='[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} '
  local job="$work/cron-home/tunzo-jobs/nightly" tools="$work/cron-tools"
  run_crontab_line "$entry" "$program" 0 "" "$tools/mark" 0 11 21 0 31 41 0 "" 0 51 61 0 71 81
  expect_eq "the crontab line performs the script: exit code and output" "0 " "$CRON_STATUS $CRON_OUTPUT"
  for _ in $(seq 300); do [ -s "$tools/started-in" ] && break; sleep 0.1; done
  expect_eq "the crontab line's run started the script's program" "$tools" "$(cat "$tools/started-in" 2>/dev/null)"
  expect_eq "the crontab line's run left the pointer at the fourth point" "505 246" "$(pointer_location)"
  check "the crontab line logs the exit code with the run's date and time" \
    grep -qxE "${stamp}exit code 0" "$job/tunzo.log"
  # A failed night: each line of the report is logged stamped, the headline
  # first, and the exit code is mailed (printed, as cron mails what a job prints).
  run_crontab_line "$entry" "$program" 0 "" "" 0 11 bad
  expect_eq "a failed crontab run: exit code and the line cron mails" \
    "0 tunzo /O in $job ended with exit code 1" "$CRON_STATUS $CRON_OUTPUT"
  expect_eq "a failed crontab run logs five lines, each stamped: the headline, the box's two lines, the context, the exit code" \
    "5 0" "$(wc -l <"$job/tunzo.log") $(grep -cvE "^$stamp" "$job/tunzo.log")"
  expect_eq "a failed crontab run's log begins with the line that says where and what, and ends with the exit code" \
    "tunzo: $job/TUNZO2.CFG line 6 (Y of the first click): 'bad' is not a valid integer value|exit code 1" \
    "$(sed -n '1p; $p' "$job/tunzo.log" | cut -d' ' -f3- | paste -sd'|')"
}

# Runs the crontab ENTRY's command as cron runs it: its \% made %, under
# /bin/sh -c, in the home folder, with cron's few variables alone (HOME,
# LOGNAME, SHELL, PATH), this test's display in place of :0 and PROGRAM for
# /usr/bin/tunzo. The job's folder is made anew with a script of the LINES
# given (each "$tools/mark" a program that notes where it started).
run_crontab_line() {  # run_crontab_line ENTRY PROGRAM LINE...
  local entry=$1 program=$2 home="$work/cron-home" tools="$work/cron-tools" command
  shift 2
  command=$(cut -d' ' -f6- <<<"$entry")
  command=${command//\\%/%}
  command=${command//DISPLAY=:0/DISPLAY=$DISPLAY}
  command=${command//\/usr\/bin\/tunzo/$program}
  rm -rf "$home" "$tools"
  mkdir -p "$home/tunzo-jobs/nightly" "$tools"
  printf '#!/bin/sh\npwd >started-in\n' >"$tools/mark"
  chmod +x "$tools/mark"
  printf '%s\n' "$@" >"$home/tunzo-jobs/nightly/TUNZO2.CFG"
  CRON_STATUS=0
  CRON_OUTPUT=$(cd "$home" && env -i HOME="$home" LOGNAME="$(id -un)" SHELL=/bin/sh PATH=/usr/bin:/bin \
    timeout 30 /bin/sh -c "$command" 2>&1) || CRON_STATUS=$?
}

# Installs the .deb with apt as a user would, runs it, and removes it again
# unless the machine had tunzo installed before.
install_for_real() {  # install_for_real DEB
  local deb=$1 installed_before=no
  dpkg-query -W -f='${Status}' tunzo 2>/dev/null | grep -q "install ok installed" && installed_before=yes
  cp "$deb" "$work/"
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 \
    "$work/$(basename "$deb")" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    fail "apt-get install ./$(basename "$deb")"
    return
  fi
  pass "apt-get install ./$(basename "$deb")"
  expect_eq "installed version" "$version" "$(dpkg-query -W -f='${Version}' tunzo)"
  expect_eq "tunzo is on the PATH in /usr/bin" /usr/bin/tunzo "$(command -v tunzo)"
  perform_tiny_script /usr/bin/tunzo
  shows_error_box /usr/bin/tunzo
  check_schedule_examples /usr/share/doc/tunzo/examples /usr/bin/tunzo
  # The manual page may be filtered out by dpkg path exclusions on slim images.
  if [ -f /usr/share/man/man1/tunzo.1.gz ]; then
    check_manual_page /usr/share/man/man1/tunzo.1.gz
  else
    echo "dpkg excluded /usr/share/man here: the page was checked in the scratch root"
  fi
  if [ "$installed_before" == no ]; then
    dpkg -r tunzo >/dev/null 2>&1
    check "dpkg -r tunzo removes the program" test ! -e /usr/bin/tunzo
  fi
}

# Whether the i686 release build can make the Windows program here.
windows_program_available() {
  [ -f src/platform/win32/CMakeLists.txt ] || { echo "no Windows program in this source: the .zip is not built"; return 1; }
  command -v i686-w64-mingw32-g++ >/dev/null || { echo "no i686 mingw-w64 compiler: the .zip is not built"; return 1; }
}

# VS_FIXEDFILEINFO's file version (major.minor.patch) of a PE file.
fixed_file_version() {  # fixed_file_version EXE
  local offset
  offset=$(LC_ALL=C grep -obUaP '\xbd\x04\xef\xfe' "$1" | head -n1 | cut -d: -f1)
  [ -n "$offset" ] || return
  # dwFileVersionMS = major << 16 | minor, dwFileVersionLS = patch << 16 | build.
  od -An -tu2 -j $((offset + 8)) -N 8 "$1" | awk '{print $2 "." $1 "." $4}'
}

test_windows_package() {
  echo "--- the release's Windows .zip"
  windows_program_available || return
  local zip
  zip=$(ls "$release"/*.zip 2>/dev/null)
  expect_eq "one .zip named by version" "$release/Tunzo-$version-win32.zip" "$zip"
  [ -f "$zip" ] || return
  expect_eq "the .zip holds Tunzo.exe, TunzoCheck.exe, README.txt, LICENSE.txt and TunzoTask.xml alone" \
    "LICENSE.txt README.txt Tunzo.exe TunzoCheck.exe TunzoTask.xml" "$(unzip -Z1 "$zip" | sort | paste -sd' ')"

  local unpacked="$work/zip"
  unzip -q "$zip" -d "$unpacked"
  local exe="$unpacked/Tunzo.exe"
  check "the .zip's Tunzo.exe is the built one, whose symbols Tunzo.dbg keeps" \
    cmp -s "$exe" "$windows_build/src/platform/win32/Tunzo.exe"
  check "Tunzo.exe is a 32-bit Windows GUI program" \
    grep -q "PE32 executable (GUI) Intel 80386" <<<"$(file -b "$exe")"
  # Windows' own DLLs only: nothing has to lie beside it.
  local foreign
  foreign=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' |
    grep -vE '^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|comctl32|ole32|oleaut32|comdlg32|winmm|ntdll)\.dll$|^api-ms-win-' |
    paste -sd' ')
  expect_eq "Tunzo.exe needs no DLL beside it" "" "$foreign"
  expect_eq "the version resource's file version" "$version" "$(fixed_file_version "$exe")"
  # Each name is followed by its value among the UTF-16 strings.
  expect_eq "the version resource's version texts" "FileVersion $version ProductVersion $version" \
    "$(strings -el "$exe" | grep -A1 -xE 'FileVersion|ProductVersion' | grep -v '^--' | paste -sd' ')"
  expect_eq "the version resource's copyright is LICENSE's" "$copyright_line" \
    "$(strings -el "$exe" | grep -A1 -x LegalCopyright | tail -n1)"

  check "TunzoCheck.exe is a 32-bit Windows console program" \
    grep -q "PE32 executable (console) Intel 80386" <<<"$(file -b "$unpacked/TunzoCheck.exe")"

  local readme="$unpacked/README.txt"
  check "README.txt names the version" grep -q "^Tunzo $version for Windows" "$readme"
  expect_eq "LICENSE.txt is LICENSE" "$(cat LICENSE)" "$(tr -d '\r' <"$unpacked/LICENSE.txt")"
  local text
  for text in README.txt LICENSE.txt; do
    expect_eq "$text has CR LF line ends only" "$(wc -l <"$unpacked/$text")" "$(grep -c $'\r$' "$unpacked/$text")"
  done
  check_task "$unpacked/TunzoTask.xml"
  check_installer "$zip" "$unpacked"
}

# The Task Scheduler task: UTF-16 with its byte-order mark, well-formed, and
# its action runs Tunzo.exe /O with TUNZO_NO_BOX=1 set (through cmd, since a
# task cannot set a variable) in the folder it names.
check_task() {  # check_task FILE
  local task=$1
  expect_eq "TunzoTask.xml is UTF-16, little-endian, with its byte-order mark" "fffe" "$(head -c 2 "$task" | od -An -tx1 | tr -d ' ')"
  check "TunzoTask.xml is well-formed XML" xmllint --noout "$task"
  exec_part() { xmllint --xpath "string(//*[local-name()='Actions']/*[local-name()='Exec']/*[local-name()='$1'])" "$task"; }
  expect_eq "the task's action: cmd sets TUNZO_NO_BOX=1, logs the date, then runs Tunzo.exe /O, its standard error logged" \
    '%SystemRoot%\System32\cmd.exe /d /c "set TUNZO_NO_BOX=1&& echo %DATE% %TIME% Tunzo.exe /O>>tunzo.log&& "%ProgramFiles(x86)%\Tunzo\Tunzo.exe" /O 2>>tunzo.log"' \
    "$(exec_part Command) $(exec_part Arguments)"
  # A folder under the user's profile, which other users cannot change (a
  # new folder under C:\ would let them rewrite the script).
  expect_eq "the task's action runs in the script's folder, in the user's profile" \
    '%USERPROFILE%\TunzoJobs\nightly' "$(exec_part WorkingDirectory)"
  expect_eq "the task runs only in the user's session" InteractiveToken \
    "$(xmllint --xpath "string(//*[local-name()='Principal']/*[local-name()='LogonType'])" "$task")"
}

# The installer made from the .zip: its files are the .zip's, and two builds
# in other folders, under another umask, time zone, locale and date, give
# the same bytes, dated SOURCE_DATE_EPOCH.
check_installer() {  # check_installer ZIP UNPACKED
  local zip=$1 unpacked=$2 msi="$work/msi/Tunzo-$version-win32.msi"
  mkdir -p "$work/msi" "$work/msi-again"
  if ! packaging/windows/build-msi.sh "$zip" "$msi" >"$work/msi.log" 2>&1; then
    fail "build-msi.sh builds the installer"
    cat "$work/msi.log" >&2
    return
  fi
  pass "build-msi.sh builds the installer"
  local source_dir=$PWD
  # At another date too, as the release's own second run is: a faketime
  # around the script must not shift the clock it stops for wixl.
  local at_another_date=()
  command -v faketime >/dev/null && at_another_date=(faketime -f +400d)
  (cd "$work/msi-again" && umask 0077 && TZ=Pacific/Auckland LC_ALL=C.UTF-8 \
    "${at_another_date[@]}" "$source_dir/packaging/windows/build-msi.sh" "$(realpath "$zip")" again.msi) >>"$work/msi.log" 2>&1
  check "a second build of the installer elsewhere (umask 0077, another time zone, locale and date) is identical" \
    cmp "$msi" "$work/msi-again/again.msi"
  local epoch
  epoch=$(git log -1 --format=%ct)
  expect_eq "the installer's summary information is dated by the commit" \
    "Created: $(date -u -d "@$epoch" '+%a %b %e %H:%M:%S %Y')" "$(TZ=UTC msiinfo suminfo "$msi" | grep '^Created: ')"
  msiextract -C "$work/msi/files" "$msi" >/dev/null
  local installed="$work/msi/files/Program Files/Tunzo"
  expect_eq "the installer installs what the .zip holds, in Program Files\\Tunzo" \
    "$(cd "$unpacked" && ls | paste -sd' ')" "$(cd "$installed" && ls | paste -sd' ')"
  local file same=yes
  for file in "$unpacked"/*; do cmp -s "$file" "$installed/${file##*/}" || same="no: ${file##*/}"; done
  expect_eq "the installer's files are the .zip's, byte for byte" yes "$same"
  local properties
  properties=$(msiexport_table "$msi" Property)
  expect_eq "the installer's product version" "$version" "$(awk -F'\t' '$1 == "ProductVersion" {print $2}' <<<"$properties")"
  expect_eq "the installer's upgrade code" "{3FC168E9-049D-4496-8FCF-5DA33E305EB2}" \
    "$(awk -F'\t' '$1 == "UpgradeCode" {print $2}' <<<"$properties")"
  expect_eq "a per-machine install" 1 "$(awk -F'\t' '$1 == "ALLUSERS" {print $2}' <<<"$properties")"
  expect_eq "the event-log source: Tunzo.exe as a REG_EXPAND_SZ message file, TypesSupported 7" \
    $'EventMessageFile\t#%[#TunzoExe]\nTypesSupported\t#7' \
    "$(msiexport_table "$msi" Registry | awk -F'\t' '$3 ~ /EventLog.Application.Tunzo$/ {print $4 "\t" $5}' | sort)"
  expect_eq "the Start-menu shortcut starts Tunzo.exe" $'ProgramMenuFolder\tTunzo\t[INSTALLDIR]Tunzo.exe' \
    "$(msiexport_table "$msi" Shortcut | awk -F'\t' '{print $2 "\t" $3 "\t" $5}')"
}

# The rows of TABLE of an .msi, tab-separated (msiinfo export without the
# three header lines).
msiexport_table() {  # msiexport_table MSI TABLE
  msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4
}

# A copy of this checkout at DEST: a clone, with the changes not yet
# committed and the files not yet added, so that what is tested is what is
# here.
copy_checkout() {  # copy_checkout DEST
  git clone -q . "$1" || return
  git diff HEAD --binary >"$work/uncommitted.patch"
  if [ -s "$work/uncommitted.patch" ]; then git -C "$1" apply "$work/uncommitted.patch" || return; fi
  git ls-files -z --others --exclude-standard | tar -c --null -T - | tar -x -C "$1"
}

# Makes a release from a copy of this checkout at SOURCE into NAME/out,
# keeping its build in NAME/build, under the umask, time zone and locale
# given; further words (faketime and its options) go before release.sh.
make_release() {  # make_release NAME SOURCE UMASK TZ LOCALE [COMMAND...]
  local name=$1 source=$2 mask=$3 zone=$4 locale=$5
  shift 5
  mkdir -p "$work/$name"
  copy_checkout "$source" >"$work/$name.log" 2>&1 &&
    (cd "$source" && umask "$mask" && TZ=$zone LC_ALL=$locale TUNZO_RELEASE_BUILD=$work/$name/build \
      "$@" scripts/release.sh "$work/$name/out") >>"$work/$name.log" 2>&1
  local status=$?
  [ $status -eq 0 ] || tail -n 40 "$work/$name.log" >&2
  return $status
}

# The two releases hold the same files, byte for byte; diffoscope says how
# any that differ differ.
compare_releases() {  # compare_releases DIR_A DIR_B
  expect_eq "both releases hold the same files" "$(ls "$1")" "$(ls "$2")"
  local file differing=""
  for file in $(ls "$1"); do
    cmp -s "$1/$file" "$2/$file" && continue
    differing+=" $file"
    if [ -f "$2/$file" ] && command -v diffoscope >/dev/null; then
      echo "diffoscope $file (first 200 lines):"
      diffoscope --text - "$1/$file" "$2/$file" 2>&1 | head -n 200
    fi
  done
  expect_eq "the second release is bit for bit the first" "" "$differing"
  # The symbol file stays in the build: rebuilt from the commit, it still
  # names the shipped program's addresses.
  local symbols=mingw-i686/src/platform/win32/Tunzo.dbg
  if [ -f "$work/release-a/build/$symbols" ]; then
    check "Tunzo.dbg is the same in both builds" cmp -s "$work/release-a/build/$symbols" "$work/release-b/build/$symbols"
  fi
}

# SHA256SUMS lists every other file of the release, and they match it.
check_release() {  # check_release DIR
  expect_eq "SHA256SUMS lists every file of the release" "$(ls "$1" | grep -vx SHA256SUMS)" \
    "$(awk '{print $2}' "$1/SHA256SUMS" | sort)"
  check "sha256sum -c SHA256SUMS" sh -c "cd '$1' && sha256sum --quiet -c SHA256SUMS"
  # Unpacked, nothing in it names the folders the releases were built in.
  local unpacked="$work/release-unpacked" artefact
  mkdir -p "$unpacked"
  for artefact in "$1"/*.deb; do dpkg -x "$artefact" "$unpacked/$(basename "$artefact")"; done
  for artefact in "$1"/*.zip; do unzip -q "$artefact" -d "$unpacked/$(basename "$artefact")"; done
  expect_eq "no file of the release names a build folder" "" "$(grep -rlF "$work" "$unpacked" "$1")"
}

echo "--- two releases of one commit, built apart"
release=$work/release-a/out
# Umask 0077, a time zone behind UTC, the C locale; then umask 0000, a time
# zone ahead, a UTF-8 locale, a path of another depth and 400 days later.
faketime=()
command -v faketime >/dev/null && faketime=(faketime -f +400d)
if make_release release-a "$work/a/tunzo" 0077 America/Los_Angeles C; then
  pass "scripts/release.sh makes a release (umask 0077)"
  if make_release release-b "$work/b/other/place/tunzo-copy" 0000 Asia/Kolkata C.UTF-8 "${faketime[@]}"; then
    pass "scripts/release.sh makes a release again (umask 0000, ${faketime[*]:-no faketime})"
    compare_releases "$work/release-a/out" "$work/release-b/out"
  else
    fail "scripts/release.sh makes a release again (umask 0000, ${faketime[*]:-no faketime})"
  fi
  check_release "$release"
  test_linux_package
  test_windows_package
else
  fail "scripts/release.sh makes a release (umask 0077)"
fi
summary package
