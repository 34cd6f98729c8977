// The names Windows tries, in order, for the program of a command line
// started without a separate program name (WinExec, CreateProcess with the
// line alone): a quoted first token is the name up to its closing quote;
// otherwise each blank in turn may end the name, so "C:\Program Files\a b"
// tries "C:\Program", then "C:\Program Files\a", then the whole line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tunzo {

std::vector<std::string> WindowsProgramNameCandidates(std::string_view command_line);

// The name with ".exe" added when its last component has no extension.
std::string WithDefaultExe(std::string_view name);

}  // namespace tunzo
