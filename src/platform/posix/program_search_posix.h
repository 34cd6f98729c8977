// Whether a launch's program would start on this POSIX system, looked at
// without starting anything: the files along the way are looked at with
// stat, access and a read of their first bytes.
#pragma once

#include <optional>
#include <string>

#include "check/check_probe.h"

namespace tunzo {

// The program a run standing in directory cwd would start for
// command_line, with the arguments it would receive, and whether it would
// start (see ForeseePosixStart); path_variable is $PATH, nothing when unset.
// The environment's size and the stack limit are this process's, which the
// run inherits when started from the same place.
ProgramReport FindProgramPosix(const std::string& cwd, const std::string& command_line,
                               const std::optional<std::string>& path_variable);

}  // namespace tunzo
