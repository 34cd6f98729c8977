// Where the running program's file is.
#pragma once

#include <string>

namespace tunzo {

// The program's file as the kernel knows it (/proc/self/exe, links
// resolved); empty when it cannot be read.
std::string ProgramPath();

}  // namespace tunzo
