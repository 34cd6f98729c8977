# End-to-end cases of the unattended run ("/O") and of the choice of run
# mode, against the real Tunzo.exe under Wine. Sourced by run-e2e.sh, which
# runs every case_* function in a fresh directory on a fresh X display.
#
# Under Wine on Xvfb (no window manager, 96 pixels per inch) the frame puts
# the client area (3, 22) from the window's outer corner, so the hidden
# window's client origin is (437, 187).
readonly CLIENT_ORIGIN_X=437 CLIENT_ORIGIN_Y=187

# The name of the function whose code holds the unattended report's address
# ($2, hexadecimal offset from the executable's load address), from the
# executable's symbols ($1: the Tunzo.dbg the build keeps beside it, 32- or
# 64-bit). The address is a return address, so the call that raised the
# error ends just before it.
raise_site_function() {
  # nm writes a 32-bit image's addresses with 8 digits, a 64-bit one's with 16.
  local symbols=$1 offset=$2 triplet=i686-w64-mingw32 digits=8 base address
  file -b "$symbols" | grep -q '^PE32+' && triplet=x86_64-w64-mingw32 digits=16
  base=$($triplet-objdump -p "$symbols" | awk '$1 == "ImageBase" {print $2}')
  address=$(printf '%0*x' "$digits" $((0x$base + 0x$offset - 1)))
  # Compared as text ("x" first: awk would read 0000000140004e10 as a number).
  $triplet-nm -C -n --defined-only "$symbols" |
    awk -v a="x$address" '($2 == "t" || $2 == "T") && "x" $1 <= a {name = $0} END {print name}'
}

# Runs Tunzo.exe /O here, expects the "Application Error" box and closes it.
# Leaves box.txt (its text), box.info (owner, buttons, places), stderr.txt
# (the program's standard error) and TUNZO_EXIT.
run_unattended_expecting_box() {
  wine_run "$TUNZO" /O 2>stderr.txt &
  local tunzo=$!
  wine_run "$HELPERS/error_box.exe" "Application Error" box.txt >box.info ||
    fail "no \"Application Error\" box appeared"
  wait $tunzo
  TUNZO_EXIT=$?
}

# Checks the box read by run_unattended_expecting_box: kind $1, message
# part $2 (exactly), raised in a function whose name matches $3; no owner,
# OK only, exit code 1.
expect_unattended_report() {
  local kind=$1 message=$2 raise_site=$3 offset
  offset=$(head -n1 box.txt | sed -nE 's/^Exception [A-Za-z]+ in module Tunzo\.exe at ([0-9A-F]{8})\.\r$/\1/p')
  [ -n "$offset" ] || fail "report's first line: $(head -n1 box.txt | od -c | head -n3)"
  printf 'Exception %s in module Tunzo.exe at %s.\r\n%s\r\n' "$kind" "$offset" "$message" >expected.txt
  cmp -s box.txt expected.txt || fail "box text: $(od -c box.txt | head -n8)"
  expect_eq "$(head -n2 box.info)" $'owner=none\nbuttons=OK' "the box's owner and buttons"
  expect_eq "$TUNZO_EXIT" 1 "exit code after the box was closed"
  local site
  site=$(raise_site_function "${TUNZO%.exe}.dbg" "$offset")
  [[ "$site" =~ $raise_site ]] || fail "report address $offset lies in '$site', not in $raise_site"
}

# Reads xev's reports of the root window's children and writes one line per
# map, "map WINDOW CLASS", with the window's class read the moment the map is
# reported ("gone" when the window no longer exists). X hands the ids of a
# client that has left to the next one, so an id noted earlier may by then
# name another program's window: only the class at the map tells whose it is.
log_maps_with_class() {
  local line window class
  while IFS= read -r line; do
    if [[ "$line" == PropertyNotify* ]]; then
      IFS= read -r line
      [[ "$line" =~ \((_TUNZO_TEST_MARK_[0-9]+)\) ]] && echo "mark ${BASH_REMATCH[1]}"
      continue
    fi
    [[ "$line" == MapNotify* ]] || continue
    IFS= read -r line
    window=$(sed -nE 's/.*window (0x[0-9a-f]+),.*/\1/p' <<<"$line")
    class=$(xprop -id "$window" WM_CLASS 2>/dev/null | sed -nE 's/^WM_CLASS\(STRING\) = "([^"]*)".*/\1/p')
    echo "map $window ${class:-gone}"
  done
}

case_unattended_run_clicks_the_four_points_and_enters_the_folder() {
  mkdir programs
  cp "$HELPERS/click_recorder.exe" programs/
  # Line 3 starts the click recorder in its own folder (its log name is
  # relative); line 11 has no folder, so it runs where line 3 left the
  # current directory and writes that directory down. The short waits
  # between clicks give the recorder's Wine process time to take in each
  # pointer warp: Wine passes them on through the X server, and a warp taken
  # in late would move its pointer back between a later press and release.
  write_script 100 "Untitled - Notepad" \
    "$(windows_path "$PWD/programs/click_recorder.exe") clicks.log 4 30000" \
    2500 0 0 \
    50 300 400 \
    50 "cmd /c cd > where.txt" \
    50 2147483647 '$A' \
    50 " -5" 10

  mkfifo xev.fifo
  stdbuf -oL xev -root -event substructure -event property >xev.fifo 2>&1 &
  local xev=$!
  log_maps_with_class <xev.fifo >maps.log &
  local map_log=$!
  # A mark through the same watch shows it sees the X server's events; a
  # second mark after the run shows every event of the run has been read.
  mark_in_log maps.log 1 || fail "the X event watch did not start"
  wine_run "$TUNZO" /O &
  local tunzo=$!
  # Wine makes X windows for the program's windows while it runs, mapped
  # only when shown: note every one (X class tunzo.exe) to prove afterwards
  # that none was ever mapped.
  local tunzo_windows="" recorder_window="" i
  for i in $(seq 600); do
    tunzo_windows=$(echo "$tunzo_windows" $(xdotool search --classname '^tunzo\.exe$' 2>/dev/null) | tr ' ' '\n' | sort -u)
    [ -z "$recorder_window" ] && recorder_window=$(xdotool search --name '^click recorder$' 2>/dev/null | head -n1)
    [ -n "$recorder_window" ] && break
    sleep 0.05
  done
  wait $tunzo
  local exit_code=$?
  mark_in_log maps.log 2 || fail "the X event watch did not follow"
  kill $xev
  wait $map_log

  expect_eq "$exit_code" 0 "exit code"
  wait_for_file programs/where.txt || fail "the second launch did not write where.txt in the first program's folder"
  expect_eq "$(tr -d '\r\n' <programs/where.txt)" "$(windows_path "$PWD/programs")" "current directory of the second launch"
  for i in $(seq 600); do
    [ "$(grep -c '^up' programs/clicks.log 2>/dev/null)" -ge 4 ] && break
    sleep 0.05
  done
  # Client points plus the client origin; X 2147483647 wraps around to a
  # negative screen X, where the system keeps the pointer on the screen (0).
  local expected
  expected=$(printf 'ready\ndown %d %d\nup %d %d\ndown %d %d\nup %d %d\ndown 0 %d\nup 0 %d\ndown %d %d\nup %d %d' \
    $CLIENT_ORIGIN_X $CLIENT_ORIGIN_Y $CLIENT_ORIGIN_X $CLIENT_ORIGIN_Y \
    $((CLIENT_ORIGIN_X + 300)) $((CLIENT_ORIGIN_Y + 400)) $((CLIENT_ORIGIN_X + 300)) $((CLIENT_ORIGIN_Y + 400)) \
    $((CLIENT_ORIGIN_Y + 10)) $((CLIENT_ORIGIN_Y + 10)) \
    $((CLIENT_ORIGIN_X - 5)) $((CLIENT_ORIGIN_Y + 10)) $((CLIENT_ORIGIN_X - 5)) $((CLIENT_ORIGIN_Y + 10)))
  expect_eq "$(cat programs/clicks.log)" "$expected" "clicks recorded"
  expect_eq "$(pointer_location)" "$((CLIENT_ORIGIN_X - 5)) $((CLIENT_ORIGIN_Y + 10))" "pointer after the run"

  [ -n "$tunzo_windows" ] || fail "no X window of the program was found while it ran"
  [ -n "$recorder_window" ] || fail "the click recorder's window was not found"
  grep -q ' click_recorder\.exe$' maps.log ||
    fail "the X server reported no map of the recorder (the watch is blind)"
  ! grep -q ' tunzo\.exe$' maps.log || fail "a window of the program was shown during the unattended run: $(cat maps.log)"
  # A window gone before its class could be read counts as the program's
  # when it bears one of the ids the program's windows had, and was mapped
  # while the run lasted (between the two marks): once the program has gone,
  # the X server hands its ids to the next client that connects.
  sed -n '/^mark _TUNZO_TEST_MARK_1$/,/^mark _TUNZO_TEST_MARK_2$/p' maps.log >run-maps.log
  local window
  for window in $tunzo_windows; do
    ! grep -q "^map $(printf '0x%x' "$window") gone$" run-maps.log ||
      fail "a window of the program was mapped and destroyed during the unattended run"
  done
}

case_unattended_run_without_script_reports_file_not_found() {
  # Wine itself may put the pointer back in the middle of the screen, where
  # its desktop first set it, when a box first shows; the pointer starts
  # there (as Wine knows), so a move only the program makes stands out.
  place_pointer 640 512
  expect_eq "$(pointer_location)" "640 512" "pointer before the run"
  run_unattended_expecting_box
  expect_unattended_report EInOutError "File not found." "OpenScriptFile"
  expect_eq "$(pointer_location)" "640 512" "pointer (must not move)"
}

case_unattended_run_reports_the_y_text_of_a_bad_point() {
  # Both texts of the first point are bad: Y is converted first. The launch
  # before it stays done.
  write_script 0 "" "cmd /c echo launched> launched.txt" 0 "12x" " 7 " 0 1 1
  run_unattended_expecting_box
  expect_unattended_report EConvertError "' 7 ' is not a valid integer value." "IntegerText|StrToInt"
  wait_for_file launched.txt || fail "the launch before the error did not happen"
}

case_unattended_run_reports_a_script_held_open_for_writing() {
  write_script 0 "" "" 0 1 1 0 1 1 0 "" 0 1 1 0 1 1
  wine_run "$HELPERS/file_holder.exe" TUNZO2.CFG held.txt release.txt &
  local holder=$!
  wait_for_file held.txt || fail "the file holder did not open the script"
  run_unattended_expecting_box
  touch release.txt
  wait $holder
  expect_unattended_report EInOutError "I/O error 32." "OpenScriptFile"
}

# The standard error where there is one (a batch file's 2>>log): the line
# that says where and what, then the box's lines, escaped where the script
# put control bytes, then the line that says where, all with CR LF. The box
# stays. The launch before the error moved the current directory: the lines
# still name the file read.
case_unattended_report_goes_to_standard_error_too() {
  write_script 0 "" "$(windows_path "$HELPERS")\\window_probe.exe session" 0 5 $'bad\tY'
  run_unattended_expecting_box
  expect_unattended_report EConvertError $'\'bad\tY\' is not a valid integer value.' "IntegerText|StrToInt"
  printf '%s\r\n' \
    "tunzo: $(windows_path "$PWD")\\TUNZO2.CFG line 6 (Y of the first click): 'bad\\x09Y' is not a valid integer value" \
    "$(head -n1 box.txt | tr -d '\r')" "'bad\\x09Y' is not a valid integer value." \
    "tunzo: in $(windows_path "$PWD")\\TUNZO2.CFG, line 6 (Y of the first click)" >expected-stderr.txt
  cmp -s stderr.txt expected-stderr.txt || fail "standard error: $(od -c stderr.txt | head -n 12)"
}

# A window station nobody can see (a task run whether or not a user is
# logged on, a service): no box, which would wait for ever; the report goes
# to the event log (Wine prints it on its "eventlog" channel) and to
# standard error, and the run ends with exit code 1 at once.
case_unattended_run_where_nobody_sees_the_desktop_logs_and_ends() {
  local status=0
  WINEDEBUG=-all,err+eventlog wine_run "$HELPERS/start_program.exe" default "\"$(windows_path "$TUNZO")\" /O" \
    '__wineservice_winstation\Default' 2>stderr.txt || status=$?
  expect_eq "$status" 1 "exit code (124: it waited)"
  expect_logged_and_printed "File not found." "tunzo: looked for TUNZO2.CFG in $(windows_path "$PWD"), the current directory" \
    "tunzo: $(windows_path "$PWD")\\TUNZO2.CFG: File not found"
}

# TUNZO_NO_BOX=1, as a scheduler sets it: the same, on a visible desktop.
case_unattended_run_with_no_box_variable_logs_and_ends() {
  write_script 0 "" "" 0 1 oops
  local status=0
  TUNZO_NO_BOX=1 WINEDEBUG=-all,err+eventlog wine_run "$TUNZO" /O 2>stderr.txt || status=$?
  expect_eq "$status" 1 "exit code (124: it waited)"
  expect_logged_and_printed "'oops' is not a valid integer value." \
    "tunzo: in $(windows_path "$PWD")\\TUNZO2.CFG, line 6 (Y of the first click)" \
    "tunzo: $(windows_path "$PWD")\\TUNZO2.CFG line 6 (Y of the first click): 'oops' is not a valid integer value"
  ! wine_run "$HELPERS/error_box.exe" "Application Error" box.txt 500 >/dev/null || fail "a box was shown"
}

# stderr.txt holds the event log's one error event, whose string is the
# box's text ($1: its message line) and then the line that says where ($2),
# so that the log alone names the script, the line and its role (or the
# folder searched); and the printed report: the line that says where and
# what ($3), the box's text, the line that says where (which says what too
# where no $3 is given: a desktop no click can reach).
expect_logged_and_printed() {
  local events header
  events=$(grep -c ':err:eventlog:' stderr.txt)
  expect_eq "$events" 1 "error events logged: $(cat stderr.txt)"
  header=$(grep -oE 'Exception E[A-Za-z]+ in module Tunzo\.exe at [0-9A-F]{8}\.' stderr.txt | head -n1)
  # Wine writes the string as a C literal (a backslash shows doubled), and
  # at most about 300 bytes of it: a longer one is compared as far as it is
  # shown.
  local expected_literal="$header\\r\\n$1\\r\\n${2//\\/\\\\}\\r\\n" shown
  shown=$(grep -m1 ':err:eventlog:ReportEventW L"' stderr.txt | sed 's/.*:err:eventlog:ReportEventW L"//')
  shown=${shown%...}
  shown=${shown%\"}
  [ "$shown" == "$expected_literal" ] || { [ ${#shown} -ge 250 ] && [[ "$expected_literal" == "$shown"* ]]; } ||
    fail "the event's string is not the box's text and the line that says where: $(cat stderr.txt)"
  if [ $# -ge 3 ]; then
    printf '%s\r\n' "$3" "$header" "$1" "$2" >expected-report.txt
  else
    printf '%s\r\n' "$header" "$1" "$2" >expected-report.txt
  fi
  grep -v ':eventlog:' stderr.txt >printed.txt
  cmp -s printed.txt expected-report.txt || fail "printed report: $(od -c printed.txt | head -n 12)"
}

# A 1,500-character line: the box, laid out by the system far wider than
# the screen, is fitted into the work area, its text wrapped in a view.
case_unattended_box_of_a_long_line_fits_the_work_area() {
  write_script "$(head -c 1500 /dev/zero | tr '\0' '7')"
  run_unattended_expecting_box
  expect_eq "$(wc -c <box.txt)" 1023 "the box's text, cut after 1023 characters"
  expect_eq "$TUNZO_EXIT" 1 "exit code after OK"
  expect_box_within_work_area Edit
}

# A line of tabs and a long word: the fitted view shows each line it is
# given as one row (an edit control expands tabs wider than they measure and
# would break the lines again), so every row is within its height and the
# report's end is seen.
case_unattended_box_of_a_tabbed_line_shows_every_line() {
  local line
  line=$(for _ in $(seq 150); do printf 'x\t'; done; head -c 500 /dev/zero | tr '\0' '7')
  write_script "$line"
  run_unattended_expecting_box
  grep -q $'\t' box.txt || fail "the box's text lost its tabs"
  expect_eq "$(tr -d '\r\n' <box.txt | tail -c 29)" "is not a valid integer value." "the end of the box's text"
  expect_box_within_work_area Edit
  local rows given visible scrolls
  rows=$(sed -n 's/^view_rows=//p' box.info)
  given=$(sed -n 's/^lines_given=//p' box.info)
  visible=$(sed -n 's/^rows_visible=//p' box.info)
  scrolls=$(sed -n 's/^scrolls=//p' box.info)
  expect_eq "$rows" "$given" "the view's rows for the lines it was given ($(grep -E '^(view|lines|rows|scrolls)' box.info | paste -sd' '))"
  [ "$scrolls" -eq 1 ] || [ "$rows" -le "$visible" ] ||
    fail "the view shows $visible of its $rows rows and does not scroll"
}

# The first argument chooses the mode, exactly and case-sensitively, after
# the program's own splitting of the command line.
case_command_line_chooses_the_run_mode() {
  local tunzo_path
  tunzo_path=$(windows_path "$TUNZO")
  local -a unattended=('"/O"' '/O more arguments' '""  /O')
  local -a interactive=('' '/o' '-O' 'x /O' '/O/' '--help')
  local arguments
  for arguments in "${unattended[@]}"; do
    wine_run "$HELPERS/start_program.exe" default "\"$tunzo_path\" $arguments" &
    local run=$!
    wine_run "$HELPERS/error_box.exe" "Application Error" box.txt >/dev/null ||
      fail "arguments [$arguments]: no unattended run (no report of the missing script)"
    wait $run
    expect_eq "$?" 1 "arguments [$arguments]: exit code"
  done
  for arguments in "${interactive[@]}"; do
    wine_run "$HELPERS/start_program.exe" default "\"$tunzo_path\" $arguments" &
    local run=$!
    wine_run "$HELPERS/window_probe.exe" close || fail "arguments [$arguments]: no window shown"
    wait $run
    expect_eq "$?" 0 "arguments [$arguments]: exit code after closing the window"
  done
}

case_interactive_window_has_the_designed_frame() {
  wine_run "$TUNZO" &
  local tunzo=$!
  wine_run "$HELPERS/window_probe.exe" frame >frame.txt || fail "no window shown"
  local width height
  read -r width height < <(sed -nE 's/^client=([0-9]+),([0-9]+)$/\1 \2/p' frame.txt)
  expect_eq "$(grep -E '^outer=' frame.txt | cut -d, -f1-2)" "outer=434,165" "outer top-left corner"
  expect_eq "$width x $height" "455 x 189" "client area"
  expect_eq "$(grep -E '^origin=' frame.txt)" "origin=$CLIENT_ORIGIN_X,$CLIENT_ORIGIN_Y" "client origin"
  expect_eq "$(grep -E '^caption=' frame.txt)" "caption=Tunzo" "caption"
  expect_eq "$(grep -E '^sysmenu=' frame.txt)" "sysmenu=1 minimizebox=0 maximizebox=0 sizable=0" "border and title bar buttons"
  # The background, sampled from the screen in a corner no control covers.
  # The window may exist before it is first painted (under the emulator the
  # sample can come first and read black): give the paint a few seconds.
  local pixel expected i
  expected=$(grep -E '^button_face=' frame.txt)
  for i in $(seq 300); do
    pixel=$(import -window root -crop 1x1+$((CLIENT_ORIGIN_X + 450))+$((CLIENT_ORIGIN_Y + 185)) txt:- | grep -oE '#[0-9A-F]{6}')
    [ "button_face=$pixel" == "$expected" ] && break
    sleep 0.1
  done
  expect_eq "button_face=$pixel" "$expected" "background colour"
  # Seen from the X server too: the mapped window's client area.
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$(main_x_window)" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' ')
  expect_eq "$geometry" "X=$CLIENT_ORIGIN_X Y=$CLIENT_ORIGIN_Y WIDTH=455 HEIGHT=189 " "X window geometry"
  wine_run "$HELPERS/window_probe.exe" close
  wait $tunzo
  expect_eq "$?" 0 "exit code after closing"
}

# Both programs tell the system, before they touch a file, to fail a call
# that meets a critical error (a drive with no disk) instead of asking in a
# box of its own, which would stop an unattended run until someone
# answers: Wine's call trace shows the mode set before the script is opened.
# A launch folder on a drive that does not exist is passed over, exit code 0.
case_unattended_run_asks_for_no_critical_error_boxes() {
  write_script 0 "" "Q:\\jobs\\app.exe" 0 1 1 0 1 1 0 "" 0 1 1 0 1 1
  local program calls
  for program in "$TUNZO /O" "${TUNZO%/*}/TunzoCheck.exe"; do
    # shellcheck disable=SC2086 # the program and its argument
    WINEDEBUG=+relay TUNZO_NO_BOX=1 wine_run $program >output.txt 2>trace.txt
    expect_eq "$?" 0 "${program##*/}: exit code"
    calls=$(grep -aoE 'Call KERNEL32\.(SetErrorMode\([0-9a-f]+\)|CreateFileA\([0-9a-f]+ "[^"]*TUNZO2\.CFG")' trace.txt |
      sed -E 's/^Call KERNEL32\.//; s/^(CreateFileA)\([0-9a-f]+ "[^"]*"/\1/' | head -n 2 | paste -sd' ')
    expect_eq "$calls" "SetErrorMode(00008001) CreateFileA" "${program##*/}: the first calls of the two"
  done
  expect_eq "$(tr -d '\r' <output.txt | grep -c 'cannot enter "Q:\\\\jobs\\\\"')" 1 "the checker: the missing drive's folder"
}

# A launch that cannot start is passed over with the exit code unchanged,
# and said in one line on standard error (a redirection here), WinExec's
# result named in words.
case_unattended_run_says_which_launch_could_not_start() {
  printf 'not a program' >notexe.exe
  local invalid
  invalid=$(windows_path "$PWD/notexe.exe")
  write_script 0 "" "nosuch.exe --x" 0 1 1 0 1 1 0 "$invalid" 0 1 1 0 1 1
  wine_run "$TUNZO" /O 2>stderr.txt
  expect_eq "$?" 0 "exit code"
  printf 'tunzo: line 3: could not start "nosuch.exe --x": The specified file was not found\r\n' >expected.txt
  printf 'tunzo: line 11: could not start "%s": The .exe file is invalid\r\n' "$invalid" >>expected.txt
  cmp -s stderr.txt expected.txt || fail "standard error: $(od -c stderr.txt | head -n 12)"
  expect_eq "$(pointer_location)" "$((CLIENT_ORIGIN_X + 1)) $((CLIENT_ORIGIN_Y + 1))" "the run went on to its last click"
}

case_event_log_message_shows_a_report_as_it_stands() {
  # Event Viewer's view of event 1 from this Tunzo.exe as message file: the
  # one insertion string, a report of two CR LF lines, exactly, with no line
  # break of the message's own and a per cent sign left as it is.
  local report=$'Exception EConvertError in module Tunzo.exe at 00001A2B.\r\n\'50%\' is not a valid integer value.\r\n'
  wine_run "$HELPERS/event_message.exe" format "$(windows_path "$TUNZO")" "$report" >message.txt ||
    fail "no message 1 in $TUNZO"
  printf '%s' "$report" >expected.txt
  cmp -s message.txt expected.txt || fail "event 1 shows: $(od -c message.txt | head -n 6)"
}
