// The checker's arguments taken from one command line, where the program
// gets its line whole (Windows).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tunzo {

// The arguments of command_line, its first (the program's name) left out,
// split as the run splits a launch line; but everything after an argument
// "--shell" is one argument, as written, blanks after "--shell" passed
// over: a cmd command keeps its double quotes, which that splitting would
// take away ("--shell "C:\My Tools\app.exe" /x && echo done").
std::vector<std::string> CheckArgumentsOfCommandLine(std::string_view command_line);

}  // namespace tunzo
