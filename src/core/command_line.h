// Splitting a command line into arguments.
//
// Arguments are separated by blanks and control characters (codes 1 to 32).
// Double quotes group text that holds blanks and are removed from the
// argument; a pair of empty double quotes at the start of an argument is
// passed over like a blank; a quote left open runs to the end of the line.
// The line ends at its first byte 0.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tunzo {

std::vector<std::string> SplitCommandLine(std::string_view command_line);

// An argument and where it ends in the line: the offset just past its last
// byte (a closing quote included).
struct CommandLineArgument {
  std::string text;
  std::size_t end;
};
std::vector<CommandLineArgument> SplitCommandLineAt(std::string_view command_line);

}  // namespace tunzo
