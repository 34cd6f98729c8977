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
# The checks are in tests/package/: release.sh (the two releases), deb.sh,
# schedule_examples.sh (the .deb's scheduling examples) and windows.sh.
#
# Usage: scripts/test-package.sh        (as root for the real installation)
#   TUNZO_PACKAGE_SUITES: the suites to run on the release, by name (default
#   "deb windows")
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
# The suites, each a file of checks over the release made below.
for suite in release deb schedule_examples windows; do source "tests/package/$suite.sh"; done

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
  for suite in ${TUNZO_PACKAGE_SUITES:-deb windows}; do
    suite_started=$SECONDS
    case $suite in
      deb) test_linux_package ;;
      windows) test_windows_package ;;
      *) fail "no package suite named $suite" ;;
    esac
    echo "--- $suite: $((SECONDS - suite_started)) s"
  done
else
  fail "scripts/release.sh makes a release (umask 0077)"
fi
summary package
