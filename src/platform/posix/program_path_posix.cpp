#include "platform/posix/program_path_posix.h"

#include <unistd.h>

namespace tunzo {

std::string ProgramPath() {
  // readlink says nothing when it cuts the target short: a buffer filled to
  // the last byte may hold part of a path, so it grows until the target fits.
  // The kernel gives no target longer than a page; the bound only stops the
  // loop.
  constexpr std::size_t kLongestPath = 1 << 16;
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    if (path.size() >= kLongestPath) return {};
    path.resize(path.size() * 2);
  }
  // A relative path would be read against the current directory, which the
  // script's launches choose: it names no place of the program's.
  if (path.front() != '/') return {};
  return path;
}

}  // namespace tunzo
