#!/usr/bin/env bash
# The Windows installer under Wine, as an administrator uses it: made from
# the release .zip of an i686 build (packaging/windows/build-msi.sh), it
# installs with msiexec /i /qn over an older version, leaving one copy; the
# installed Tunzo.exe carries the event-log messages its registration names;
# the shipped task's action runs the installed program in the task's folder;
# an older package does not replace it; msiexec /x /qn removes everything.
#
# Usage: tests/win32/msi.sh I686_BUILD_DIR
#   HELPERS_DIR: where the helper programs are taken from (as run-e2e.sh).
# The installed Tunzo.exe is 32-bit: it runs here only with 32-bit programs
# enabled (scripts/test-windows.sh does that). Prints one line per step and
# "msi: N passed, M failed"; exits non-zero on any failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

build_dir=$(cd "$1" && pwd)
HELPERS=$(cd "${HELPERS_DIR:-$build_dir/tests/win32}" && pwd)
source_dir=$(cd "$here/../.." && pwd)
version=$(sed -n 's/^project(Tunzo VERSION \([0-9][0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
own_test_folder tunzo-msi
trap 'stop_wine; stop_display; end_marked_processes TUNZO_TEST_RUN "$work"' EXIT
export WINEPREFIX=$work/prefix
# The packages are built once for all steps: the release and an older one.
zip=$work/packages/Tunzo-$version-win32.zip
msi=$work/tunzo.msi
older_msi=$work/tunzo-older.msi
readonly OLDER_VERSION=0.0.1
# Where the installer puts the program: ProgramFilesFolder of a 32-bit
# package on 64-bit Windows.
install_dir="$WINEPREFIX/drive_c/Program Files (x86)/Tunzo"
readonly INSTALLED_EXE='C:\Program Files (x86)\Tunzo\Tunzo.exe'

passed=0
failed=0
step() {  # step NAME FUNCTION: runs FUNCTION in a subshell in a folder of its own
  local log="$work/$2.log" status=0
  mkdir -p "$work/$2"
  (cd "$work/$2" && "$2") >"$log" 2>&1 || status=$?
  record_case $status "$1" "$log"
}
trap 'stop_wine; stop_display' EXIT

msiexec() { wine_run msiexec "$@"; }

# "NAME VERSION" of each product in Windows' list of installed programs
# (the 32-bit view, where a 32-bit package registers), sorted.
installed_products() {
  wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /reg:32 | tr -d '\r' |
    awk '/^HKEY_/ {if (name != "") print name " " version; name = ""; version = ""}
         $1 == "DisplayName" {name = $3} $1 == "DisplayVersion" {version = $3}
         END {if (name != "") print name " " version}' | sort
}

# The Start-menu shortcuts named Tunzo. Wine puts a per-machine package's
# shortcuts in the installing user's Start menu, not in the one for all
# users as Windows does, so both are looked at.
start_menu_shortcuts() {
  find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/*' -name 'Tunzo.lnk' 2>/dev/null
}

build_packages() {
  (cd "$build_dir" && cpack -G ZIP -B "$work/packages") >/dev/null || fail "cpack -G ZIP"
  "$source_dir/packaging/windows/build-msi.sh" "$zip" "$msi" || fail "build-msi.sh"
  "$source_dir/packaging/windows/build-msi.sh" "$zip" "$older_msi" "$OLDER_VERSION" || fail "build-msi.sh, older"
}

older_version_installs() {
  msiexec /i "$(windows_path "$older_msi")" /qn || fail "msiexec /i of version $OLDER_VERSION: exit code $?"
  expect_eq "$(installed_products)" "Tunzo $OLDER_VERSION" "installed programs"
}

release_upgrades_it_to_one_copy() {
  msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i: exit code $?"
  expect_eq "$(installed_products)" "Tunzo $version" "installed programs after the upgrade"
  expect_eq "$(cd "$install_dir" && ls | paste -sd' ')" "LICENSE.txt README.txt Tunzo.exe TunzoCheck.exe TunzoTask.xml" \
    "installed files"
  unzip -q -o "$zip" -d "$work/zip"
  local file
  for file in "$work"/zip/*; do
    cmp "$file" "$install_dir/${file##*/}" || fail "the installed ${file##*/} is not the .zip's"
  done
  local shortcuts
  shortcuts=$(start_menu_shortcuts)
  expect_eq "$(wc -l <<<"$shortcuts")" 1 "Start-menu shortcuts named Tunzo: $shortcuts"
  grep -qxF "$INSTALLED_EXE" <(strings -a "$shortcuts") || fail "the shortcut does not start $INSTALLED_EXE"
}

event_log_source_shows_reports_as_they_stand() {
  expect_eq "$(wine_run "$HELPERS/event_message.exe" key | tr -d '\r')" \
    "EventMessageFile=$INSTALLED_EXE"$'\n'"TypesSupported=7" "the event-log source's registration"
  # An unattended report: two lines, each ended by CR LF, a per cent sign in
  # the text, as Event Viewer would show it from the message file.
  local report=$'Exception EInOutError in module Tunzo.exe at 00005B2C.\r\nI/O error 32 (%1).\r\n'
  wine_run "$HELPERS/event_message.exe" format "$INSTALLED_EXE" "$report" >message.txt ||
    fail "no message 1 in the installed Tunzo.exe"
  printf '%s' "$report" >expected.txt
  cmp message.txt expected.txt || fail "event 1 shows: $(od -c message.txt | head -n 5)"
}

# The shipped task's action as Task Scheduler runs it: its command (with
# %SystemRoot% expanded, as Task Scheduler does) and arguments, in the
# task's working directory, here the current one. Its exit code is the
# task's result.
run_task_action() {
  local task="$install_dir/TunzoTask.xml" command arguments
  command=$(xmllint --xpath 'string(//*[local-name()="Exec"]/*[local-name()="Command"])' "$task")
  arguments=$(xmllint --xpath 'string(//*[local-name()="Exec"]/*[local-name()="Arguments"])' "$task")
  wine_run "$HELPERS/start_program.exe" default "${command//%SystemRoot%/C:\\windows} $arguments"
}

task_action_performs_the_script_in_its_folder() {
  # Sessions: see run-e2e.sh (the first window of each kind of program moves
  # the pointer).
  "$WINESERVER" -p
  wine_run "$HELPERS/window_probe.exe" session >/dev/null 2>&1
  wine_run "$build_dir/tests/win32/window_probe.exe" session >/dev/null 2>&1
  # No window manager: the hidden window's client origin is (437, 187).
  # Line 3 has no folder: the launch writes the environment it inherited
  # into the task's folder, under its final name only once it is whole.
  write_script 0 "" "cmd /c set > environment.tmp && ren environment.tmp environment.txt" \
    0 10 20 0 30 40 0 "" 0 50 60 0 70 80
  run_task_action || fail "the task's action ended with exit code $?"
  wait_for_file environment.txt || fail "the script's launch did not run in the task's folder"
  grep -qx $'TUNZO_NO_BOX=1\r' environment.txt || fail "TUNZO_NO_BOX=1 was not set: $(grep TUNZO environment.txt)"
  expect_eq "$(pointer_location)" "507 267" "pointer after the run (the fourth point)"
}

task_action_reports_a_failed_run_as_1() {
  run_task_action &
  local action=$!
  # Where the program still shows its error box, it is closed as a user
  # would; the exit code comes through cmd either way.
  while kill -0 $action 2>/dev/null; do
    wine_run "$HELPERS/error_box.exe" "Application Error" box.txt 500 >/dev/null 2>&1 && break
  done
  wait $action
  expect_eq "$?" 1 "the task's result without a script"
  # Its report, where Task Scheduler keeps no standard error: the log in the
  # job's folder, a line with the date first, then the printed copy, whose
  # first line says which file was not found, and where.
  local folder
  folder=$(windows_path "$PWD")
  tr -d '\r' <tunzo.log >log.txt
  expect_eq "$(wc -l <log.txt)" 5 "lines in tunzo.log: $(cat log.txt)"
  grep -qE '[0-9]' <(sed -n 1p log.txt) || fail "no date line first: $(cat log.txt)"
  expect_eq "$(sed -n 2p log.txt)" "tunzo: $folder\\TUNZO2.CFG: File not found" "the log's headline"
  expect_eq "$(sed -n 5p log.txt)" "tunzo: looked for TUNZO2.CFG in $folder, the current directory" "the log's last line"
}

# The machine's PATH as the registry keeps it, one folder a line.
system_path_folders() {
  wine_run reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v PATH | tr -d '\r' |
    sed -n 's/^ *PATH *REG_[A-Z_]* *//p' | tr ';' '\n'
}

# The install folder stands on the system's PATH once, after an upgrade too,
# so Tunzo.exe and TunzoCheck.exe start from any prompt in the job's folder.
install_folder_is_on_the_system_path() {
  expect_eq "$(system_path_folders | grep -cixF "${INSTALLED_EXE%Tunzo.exe}")" 1 \
    "the install folder on PATH: $(system_path_folders | paste -sd';')"
}

older_package_leaves_the_release() {
  msiexec /i "$(windows_path "$older_msi")" /qn && fail "version $OLDER_VERSION replaced version $version"
  expect_eq "$(installed_products)" "Tunzo $version" "installed programs"
  cmp "$work/zip/Tunzo.exe" "$install_dir/Tunzo.exe" || fail "Tunzo.exe changed"
}

uninstall_removes_everything() {
  msiexec /x "$(windows_path "$msi")" /qn || fail "msiexec /x: exit code $?"
  expect_eq "$(installed_products)" "" "installed programs"
  [ ! -e "$install_dir" ] || fail "left behind: $(ls -A "$install_dir")"
  expect_eq "$(start_menu_shortcuts)" "" "Start-menu shortcuts"
  ! wine_run "$HELPERS/event_message.exe" key || fail "the event-log source is still registered"
  ! wine_run reg query 'HKLM\Software\Tunzo' /reg:32 || fail "HKLM\\Software\\Tunzo is left behind"
  expect_eq "$(system_path_folders | grep -ciF '\Tunzo')" 0 "Tunzo's folder on PATH: $(system_path_folders | paste -sd';')"
  system_path_folders | grep -qixF 'C:\windows\system32' || system_path_folders | grep -qixF '%SystemRoot%\system32' ||
    fail "the rest of PATH went too: $(system_path_folders | paste -sd';')"
}

step "the release .zip, its installer and an older one build" build_packages
# One display and one fresh prefix for every step.
start_display
create_wine_prefix "$WINEPREFIX" >"$work/prefix.log" 2>&1 || { cat "$work/prefix.log"; exit 1; }
step "msiexec /i installs version $OLDER_VERSION" older_version_installs
step "msiexec /i of the release upgrades it: one copy, the .zip's files, one Start-menu shortcut" \
  release_upgrades_it_to_one_copy
step "the install folder is on the system's PATH, once" install_folder_is_on_the_system_path
step "the event-log source names the installed Tunzo.exe, whose event 1 shows a report as it stands" \
  event_log_source_shows_reports_as_they_stand
step "the task's action performs the script in its folder with TUNZO_NO_BOX=1: result 0" \
  task_action_performs_the_script_in_its_folder
step "the task's action without a script: result 1" task_action_reports_a_failed_run_as_1
step "an older package does not replace the release" older_package_leaves_the_release
step "msiexec /x removes files, folder, shortcut, event-log source, registration and PATH entry" \
  uninstall_removes_everything

stop_wine
stop_display
echo "msi: $passed passed, $failed failed"
[ $failed -eq 0 ] && rm -rf "$work"
[ $failed -eq 0 ]
