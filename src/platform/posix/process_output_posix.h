// Runs a program to its end with its standard output and error collected.
#pragma once

#include <string>
#include <vector>

namespace tunzo {

// Runs arguments[0], found on PATH, with the environment and the extra
// entries ("NAME=value", ahead of the inherited ones); standard input is
// left as it is. Its exit status, or -1 when it could not be started or
// ended by a signal.
int RunCollectingOutput(const std::vector<std::string>& arguments, std::string& output,
                        const std::vector<std::string>& extra_environment = {});

}  // namespace tunzo
