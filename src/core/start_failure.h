// A launch that could not start: what the system said, in words, and the
// one line a run prints about it.
//
// The run passes over such a launch and goes on, with its exit code
// unchanged; it only says so. The checker foresees the same failure and
// names it with the same words, so the two never tell a user different
// stories about one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tunzo {

struct StartFailure {
  // The program as the run names it: on POSIX systems the first argument of
  // the split line, on Windows the whole command line (WinExec is given it
  // whole and searches for the program itself).
  std::string program;
  // The system's reason, in words ("No such file or directory").
  std::string reason;
};

// The result WinExec gives for a program it started (any value above 31 is
// success; this one is what the checker reports for a start it foresees).
inline constexpr unsigned kWinExecStarted = 33;

// The words for an errno value that posix_spawnp returned, as the C library
// of a POSIX system says them in English ("Exec format error" for ENOEXEC);
// "error N" for a value without words of its own here.
std::string PosixStartReason(int error_number);

// The words for a WinExec result below 32: 0, 2, 3 and 11 as Windows
// documents them ("The specified file was not found."), without the full
// stop; "WinExec error N" for any other.
std::string WinExecStartReason(unsigned result);

// A program's text as printed: escaped for a terminal (see PrintableText),
// and cut after kShownProgramLimit bytes with its length said, so that a
// command line of megabytes prints as one readable line:
//   /opt/app/run
//   aaaa...aaaa... (2000000 bytes)
inline constexpr std::size_t kShownProgramLimit = 1024;
std::string ShownProgram(std::string_view program);

// The line a run prints (without a line end) for a launch at script line
// `line` that could not start, the program shown as above and the reason
// escaped:
//   tunzo: line 3: could not start "/opt/app/run": No such file or directory
std::string CouldNotStartLine(int line, std::string_view program, std::string_view reason);

}  // namespace tunzo
