// The launch line that has a shell run a command written in its own syntax:
// what `--record --shell 'COMMAND'` writes as line 3, so that nobody has to
// work out how the run's splitting and the shell's quoting meet.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunzo {

enum class LaunchShell {
  kPosix,    // the run splits the line itself (double quotes group, nothing escapes)
  kWindows,  // the program gets the line and splits it by its own rules
};

struct ShellLaunchLine {
  std::string line;           // line 3 as written
  std::string shell_command;  // the exact text the shell receives as its command
};

// POSIX: "/bin/sh -c "COMMAND"". The run passes no double quote into an
// argument, so the command string sh gets is rewritten without one: a
// double-quoted word that holds no expansion becomes single-quoted (an
// apostrophe inside as '\''), and any command this cannot keep exact is
// handed to sh encoded, as printf %b text that sh decodes and evals (IFS
// and globbing restored before the command runs). When the command holds
// no "/", the line starts "sh" instead: "/bin/sh" would be the line's last
// folder, and the run would start the command in /bin/.
// Windows: "cmd /s /c "COMMAND"": cmd with /s removes the first and the
// last double quote and runs what is left, exactly.
// Nothing, with why_not set, for an empty command or one that does not fit
// one line (a line end or a Ctrl-Z).
std::optional<ShellLaunchLine> MakeShellLaunchLine(std::string_view command, LaunchShell shell, std::string& why_not);

// What the recorder says of the line it writes: the line, and what the
// started program gets (its argument vector on POSIX; on Windows cmd's
// command), each text printable.
std::string ShellLineText(const ShellLaunchLine& made, LaunchShell shell);

}  // namespace tunzo
