// The systemd user service and timer that run a script's folder unattended
// every day: their names and texts. Portable: the scheduler itself is driven
// by the platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check/time_of_day.h"

namespace tunzo {

// "tunzo-" and the folder's last name, each character that is not a
// letter, digit, "-", "_" or "." made "_" ("tunzo-root" for "/"); the
// service and the timer take it with ".service" and ".timer".
std::string JobUnitName(std::string_view folder);

// The first line of both units: it names the folder they run, so that a
// later schedule knows its own units from another folder's or a
// hand-written one. folder holds no control byte.
std::string JobUnitMark(std::string_view folder);

// A value for a unit file: % doubled (systemd's specifiers), and, when
// quoted, between double quotes with backslash and double quote escaped
// and $ doubled (no variable is expanded).
std::string SystemdQuoted(std::string_view value);
std::string SystemdPath(std::string_view value);

struct JobUnitFacts {
  std::string folder;    // absolute, no control byte
  std::string program;   // the tunzo to run, absolute
  std::string display;   // DISPLAY of the session
  std::optional<std::string> xauthority;
  TimeOfDay at;
};

std::string JobServiceText(const JobUnitFacts& facts);
std::string JobTimerText(const JobUnitFacts& facts);

// Whether text holds a byte below 32 or 127: no unit line can hold it.
bool HasControlByte(std::string_view text);

}  // namespace tunzo
