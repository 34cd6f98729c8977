// How an unattended run's error report reaches someone: the box, a printed
// copy on standard error with a line that says where, and where nobody can
// see a box (or a scheduler asks for none), the system's log instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "automation/script_steps.h"
#include "core/launch_folder.h"
#include "platform.h"

namespace tunzo {

// The environment variable a scheduler sets so that an unattended run's
// error is printed (and logged) instead of shown in a box nobody closes.
inline constexpr char kNoBoxVariable[] = "TUNZO_NO_BOX";

// Whether the variable's value asks for no box: any value except empty text
// and "0", "no", "false" and "off" in any mix of case ("1" is the one to
// use). Unset asks for nothing: the box is shown as always.
bool NoBoxRequested(const std::optional<std::string>& value);

// The line the printed copy adds after the report (without its line end),
// saying where the error arose, with the folder's text escaped:
//   tunzo: in /srv/job/TUNZO2.CFG, line 5 (X of the first click)
//   tunzo: while opening /srv/job/TUNZO2.CFG
//   tunzo: looked for TUNZO2.CFG in /srv/job, the current directory
// the last when the file was not found; "tunzo:" on every platform, like
// the program's other lines. rules join the folder and the file's name.
std::string ReportContext(const ScriptPlace& place, bool file_not_found, FolderRules rules);

// Where in the script the error arose, for the headline, with the path's
// text escaped: "/srv/job/TUNZO2.CFG line 16 (X of the fourth click)", or
// the path alone when no line was being read.
std::string ScriptWhere(const ScriptPlace& place, FolderRules rules);

// The headline a printed copy starts with (without its line end): where and
// what, in one line an administrator reads first:
//   tunzo: /srv/job/TUNZO2.CFG line 16 (X of the fourth click): '19O' is not a valid integer value
//   tunzo: /srv/job/TUNZO2.CFG: File not found
// where is already printable text (empty: the message alone). The message
// is escaped and loses its own trailing full stop; a long one keeps only
// its start and its end, so the line stays short and still says what went
// wrong ("... is not a valid integer value").
std::string ReportHeadline(std::string_view where, std::string_view message);

// The printed copy of a report: the headline, when there is one; each line
// of the box's text escaped and ended with line_end (so is a last line the
// length limit cut short); then the context line, when there is one.
std::string PrintedReport(std::string_view box_text, std::string_view context, std::string_view line_end,
                          std::string_view headline = {});

// What the system's log keeps of a report: the box's text as it stands, then
// the context line, so that the log alone names the script, the line and its
// role (or the folder searched), each line ended with CR LF.
std::string LoggedReport(std::string_view box_text, std::string_view context);

// Reports an unattended run's error: the printed copy goes to standard
// error; then the box is shown and this returns once it is closed, or, when
// nobody can see the desktop or the scheduler asked for no box, the report
// goes to the system's log and this returns at once.
void ReportUnattendedError(Shell& shell, const std::string& box_text, std::string_view context,
                           std::string_view headline = {});

// The line the printed copy adds after the report of an error that kept
// every click from the programs, saying where the run stopped and why:
//   tunzo: /srv/job/TUNZO2.CFG line 8 (the second click): The desktop is locked: ...
//   tunzo: /srv/job/TUNZO2.CFG before line 1: The desktop is locked: ...
std::string UnreachableDesktopContext(const ScriptPlace& place, FolderRules rules, std::string_view message);

// Reports an unattended run's error that kept every click from the
// programs. Nobody can see a box on such a desktop, so none is shown: the
// printed copy goes to standard error, the report and the line that says
// where to the system's log, and this returns at once.
void ReportUnreachableDesktop(Shell& shell, const std::string& box_text, std::string_view context);

}  // namespace tunzo
