// Runs a command line to its end with its standard output and error
// collected.
#pragma once

#include <optional>
#include <string>

namespace tunzo::win32 {

// Its exit code, or nothing when it could not be started. The pipe is read
// while the program runs, and no longer once it has ended: a service it
// started may hold the pipe open long after.
std::optional<unsigned long> RunCollectingOutput(std::string command_line, std::string& output);

}  // namespace tunzo::win32
