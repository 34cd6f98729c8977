// What a launch would start on a POSIX system, put together from the
// system's forecast for its argument vector.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/check_probe.h"
#include "core/posix_start.h"

namespace tunzo {

// The command line split as the run splits it: blanks only start nothing
// (foresee is not asked); otherwise the first argument names the program,
// and foresee's forecast gives the file and, when it cannot start, the
// system's words for why.
ProgramReport PosixProgramReport(
    const std::string& command_line,
    const std::function<PosixStartForecast(const std::vector<std::string>& arguments)>& foresee);

}  // namespace tunzo
