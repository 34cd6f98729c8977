# The release's Windows .zip, its task file and the installer made from it.
# Sourced by scripts/test-package.sh.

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
