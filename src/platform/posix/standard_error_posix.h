// Writing the program's own lines to standard error, whatever it is: a
// terminal, a log file, a full disk, a pipe whose reader has gone, or closed.
#pragma once

#include <string_view>

namespace tunzo {

// Puts /dev/null, opened for reading only, in place of any of the standard
// streams (0, 1, 2) that the program was started without ("2>&-"), so that
// no file or socket it opens later (the display's connection) takes that
// number: a write meant for the closed stream then fails (EBADF) instead of
// landing in the connection.
void KeepStandardStreamsApart();

// Ignores SIGPIPE for this process, so that a write to a pipe without a
// reader fails with EPIPE instead of ending the program. Programs the run
// starts get every signal's default handling back as they start.
void IgnoreBrokenPipes();

// Writes text whole to standard error, going on after partial writes and
// interruptions. A failure (no standard error, a full disk, a broken pipe)
// ends the write silently: the caller's work goes on as if it had been read.
// Returns false when not all of text was written.
bool WriteStandardError(std::string_view text);

}  // namespace tunzo
