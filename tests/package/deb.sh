# The release's .deb: its contents, dependencies, lint, hardening, folder
# modes and manual pages, in a scratch root and installed for real. Sourced
# by scripts/test-package.sh.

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
  check "the README is the project's, without its pictures" \
    cmp -s <(grep -v '^!\[.*\](.*)$' README.md) <(zcat "$doc/README.md.gz")
  check "the docs pages are the project's, without their pictures" \
    cmp -s <(grep -v '^!\[.*\](.*)$' docs/recipes.md) <(zcat "$doc/recipes.md.gz")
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
