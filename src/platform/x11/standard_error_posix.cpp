#include "platform/x11/standard_error_posix.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace tunzo {

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

bool WriteStandardError(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace tunzo
