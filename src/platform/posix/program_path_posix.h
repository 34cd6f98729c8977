// Where the running program's file is.
#pragma once

#include <string>

namespace tunzo {

// The program's file as the kernel knows it (/proc/self/exe, links
// resolved): an absolute path, or empty when it cannot be read in full (no
// /proc, as in chroots and minimal containers).
std::string ProgramPath();

}  // namespace tunzo
