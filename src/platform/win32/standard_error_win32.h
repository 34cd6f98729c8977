// Writing the program's own lines to standard error where the process has
// one: a batch file's "2>>tunzo.log", a scheduler that captures output, a
// console. A program started from Explorer or a shortcut has none.
#pragma once

#include <string_view>

namespace tunzo::win32 {

// Writes text whole to the standard error handle, when there is one.
// Returns false when there is none or not all of text was written; the
// caller's work goes on either way.
bool WriteStandardError(std::string_view text);

}  // namespace tunzo::win32
