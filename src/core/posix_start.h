// How a POSIX system starts a launch's program, foreseen without starting
// it: the C library's search along PATH (the rules posix_spawnp follows),
// then what the kernel's execve makes of the file it is given.
//
// The run learns the answer by starting the program; the checker asks this
// code, which looks at files but runs nothing. The rules are those of glibc
// 2.36 and Linux 6.x:
// - an empty name fails with ENOENT; a name holding "/" is executed as it
//   is, against the current directory; a longer name than NAME_MAX (255)
//   fails with ENAMETOOLONG; any other is tried in each PATH entry in turn
//   (an empty entry is the current directory; PATH unset is /bin:/usr/bin).
//   A candidate that is missing or may not be executed lets the search go
//   on; any other failure ends it. When none starts, the error is EACCES if
//   any candidate gave it, else the last candidate's.
// - execve: a path that leads to no file gives stat's error; a folder, a
//   device or a file without execute permission for this user gives EACCES;
//   arguments and environment beyond the kernel's limits give E2BIG; an ELF
//   file starts; a file beginning with "#!" starts when its interpreter
//   does (the interpreter's name as the kernel reads it from the first 256
//   bytes, looked up against the current directory, at most five nested
//   interpreters, else ELOOP); anything else gives ENOEXEC.
// Not foreseen: formats added to the kernel with binfmt_misc, an ELF file
// built for another machine or lacking its loader, and a file held open
// for writing (ETXTBSY). Each is rare where scripts start programs, and
// the run's own line still tells the truth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunzo {

// What a look at one path finds, without opening it for anything but reading.
struct PosixFileLook {
  int error = 0;            // errno of the look (stat): the path leads to no file
  bool regular = false;     // a regular file (not a folder, device, pipe)
  bool executable = false;  // this user may execute it (noexec mounts count)
  bool readable = false;    // its first bytes could be read
  std::string head;         // its first 256 bytes, or all of a shorter file
};

class PosixFiles {
 public:
  virtual ~PosixFiles() = default;
  // Looks at an absolute path (symbolic links followed).
  virtual PosixFileLook Look(const std::string& path) const = 0;
};

// Where a start happens: the run's current directory, its PATH and the size
// of the environment and of the stack, which bound the arguments.
struct PosixStartSetting {
  std::string directory;
  std::optional<std::string> path_variable;  // nothing: PATH is unset
  std::size_t environment_count = 0;         // strings in the environment
  std::size_t environment_bytes = 0;         // their bytes, each with its NUL
  std::uint64_t stack_limit = 8 << 20;       // RLIMIT_STACK's soft limit
};

struct PosixStartForecast {
  int error = 0;     // the errno posix_spawnp would return; 0: it starts
  // The file it would run, or the one refused; empty when the search along
  // PATH found none.
  std::string path;
};

// arguments: the split command line, not empty.
PosixStartForecast ForeseePosixStart(const std::vector<std::string>& arguments, const PosixStartSetting& setting,
                                     const PosixFiles& files);

}  // namespace tunzo
