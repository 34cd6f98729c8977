// Where a launch's program is found on POSIX systems, the way the run's
// start (posix_spawnp) looks it up, without starting anything.
#pragma once

#include <optional>
#include <string>

#include "check/check_probe.h"

namespace tunzo {

// The program a run standing in directory cwd would start for
// command_line: its first argument, used as a path when it holds a "/",
// else looked up along path_variable ($PATH; empty entries mean the current
// directory; unset means /bin:/usr/bin).
ProgramReport FindProgramPosix(const std::string& cwd, const std::string& command_line,
                               const std::optional<std::string>& path_variable);

// path made absolute against cwd.
std::string AgainstDirectory(const std::string& cwd, const std::string& path);

}  // namespace tunzo
