// The I/O error for a POSIX errno value, so that an open or read that fails
// on POSIX systems is reported with the same messages as on Windows.
#pragma once

#include <string>

namespace tunzo {

// A file held under another program's exclusive lock: the sharing violation.
inline constexpr int kSharingViolationCode = 32;

struct IoFailure {
  int code;
  std::string message;
};

// ENOENT, ENOTDIR: 2, "File not found"; ENAMETOOLONG: 3, "Invalid filename";
// EMFILE, ENFILE: 4, "Too many open files"; EACCES, EPERM, EISDIR: 5, "File
// access denied"; any other value: "I/O error N" with the errno value itself
// (never the message of a code that happens to share its number).
IoFailure IoFailureFromErrno(int error_number);

}  // namespace tunzo
