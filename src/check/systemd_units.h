// The systemd user service and timer that run a script's folder unattended
// every day: their names and texts. Portable: the scheduler itself is driven
// by the platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/time_of_day.h"

namespace tunzo {

// The first line of both units: it names the folder they run, so that a
// later schedule knows its own units from another folder's or a
// hand-written one. folder holds no control byte.
std::string JobUnitMark(std::string_view folder);

// Whether a unit's first line marks it as made for folder.
bool UnitMadeFor(std::string_view unit_text, std::string_view folder);

// Values as systemd reads them back exactly. Every setting expands %
// specifiers, so % is doubled in each. A command (ExecStart) is unquoted
// and expands $VARIABLE: between double quotes, backslash and double quote
// escaped, $ doubled. An Environment assignment is unquoted but expands
// no variable: the same without doubling $ (a $$ would stay two). A path
// (WorkingDirectory, a Description's text) is taken as written, stripped
// of blanks at both ends and continued on the next line after a final
// backslash: SystemdPathProblem says why a path cannot be written.
std::string SystemdCommandWord(std::string_view value);
std::string SystemdAssignment(std::string_view name, std::string_view value);
std::string SystemdPath(std::string_view value);
std::optional<std::string> SystemdPathProblem(std::string_view path);

struct JobUnitFacts {
  std::string folder;    // absolute, no control byte
  std::string program;   // the tunzo to run, absolute
  std::string display;   // DISPLAY of the session
  std::optional<std::string> xauthority;
  TimeOfDay at;
  bool shots = false;
};

// The trace file and the pictures' folder of a scheduled run, in the folder.
std::string JobTracePath(std::string_view folder);
std::string JobShotsPath(std::string_view folder);

// The variables the scheduled run gets, in the order the service sets them.
std::vector<std::pair<std::string, std::string>> JobEnvironment(const JobUnitFacts& facts);

// The crontab line that runs the job daily at its time where no user
// service manager runs: cron gives the line to /bin/sh -c with an almost
// empty environment, and reads an unescaped % as a line end.
std::string JobCrontabLine(const JobUnitFacts& facts);

std::string JobServiceText(const JobUnitFacts& facts);
std::string JobTimerText(const JobUnitFacts& facts);

// Whether text holds a byte below 32 or 127: no unit line can hold it.
bool HasControlByte(std::string_view text);

}  // namespace tunzo
