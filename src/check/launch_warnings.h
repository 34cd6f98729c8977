// Launch lines that start, but probably not as meant: quoting and shell
// syntax that a launch does not read the way a shell would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/check_probe.h"

namespace tunzo {

// The warnings for a launch line and what it would start (its argument
// vector on POSIX systems, its command line on Windows, where the program
// splits its own command line). Each text is printable.
//  - A backslash before a double quote: it escapes nothing in a launch line
//    (POSIX systems only: on Windows the program's own rules decide).
//  - sh -c (or bash, dash, zsh, ksh...) with two or more words after the
//    command string: they become $0, $1... of a command that never reads
//    them (POSIX only; one word is the usual $0).
//  - > < | ; && outside double quotes when the program is no shell: no
//    shell reads them, the program gets them as text (on Windows the shells
//    are cmd /c or /k and powershell; ; is no separator there).
//  - The same operators after a shell's command string or its script's
//    name ("sh job.sh > log"): they become the script's arguments.
//  - On a line no shell reads (POSIX): a pair of single quotes outside
//    double quotes, $NAME, ${...} or $(...), and an argument that begins
//    with "~"; on Windows, %NAME% outside cmd. The program gets them as text.
std::vector<std::string> LaunchLineWarnings(std::string_view command_line, const ProgramReport& program);

}  // namespace tunzo
