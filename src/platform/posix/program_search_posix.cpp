#include "platform/posix/program_search_posix.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "check/posix_program_report.h"
#include "core/posix_start.h"

extern char** environ;

namespace tunzo {
namespace {

class SystemFiles : public PosixFiles {
 public:
  PosixFileLook Look(const std::string& path) const override {
    PosixFileLook look;
    struct stat status{};
    if (stat(path.c_str(), &status) != 0) {
      look.error = errno;
      return look;
    }
    look.regular = S_ISREG(status.st_mode);
    if (!look.regular) return look;
    look.executable = access(path.c_str(), X_OK) == 0;
    // O_NONBLOCK: a file that stat saw as regular cannot block, but one
    // swapped for a pipe or a device in between must not hang the check,
    // and is looked at once open: only a regular file is read.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file < 0) return look;
    struct stat opened{};
    if (fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      close(file);
      look.regular = false;
      return look;
    }
    char head[256];
    const ssize_t count = read(file, head, sizeof head);
    close(file);
    if (count < 0) return look;
    look.readable = true;
    look.head.assign(head, static_cast<std::size_t>(count));
    return look;
  }
};

PosixStartSetting SettingHere(const std::string& cwd, const std::optional<std::string>& path_variable) {
  PosixStartSetting setting;
  setting.directory = cwd;
  setting.path_variable = path_variable;
  for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
    ++setting.environment_count;
    setting.environment_bytes += std::strlen(*variable) + 1;
  }
  struct rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) == 0) {
    setting.stack_limit = stack.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<std::uint64_t>(stack.rlim_cur);
  }
  return setting;
}

}  // namespace

ProgramReport FindProgramPosix(const std::string& cwd, const std::string& command_line,
                               const std::optional<std::string>& path_variable) {
  return PosixProgramReport(command_line, [&](const std::vector<std::string>& arguments) {
    return ForeseePosixStart(arguments, SettingHere(cwd, path_variable), SystemFiles());
  });
}

}  // namespace tunzo
