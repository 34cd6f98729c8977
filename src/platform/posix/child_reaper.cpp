#include "platform/posix/child_reaper.h"

#include <sys/wait.h>

#include <cerrno>
#include <csignal>

namespace tunzo {
namespace {

extern "C" void ReapChildren(int) {
  const int saved_errno = errno;
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  errno = saved_errno;
}

}  // namespace

void InstallChildReaper() {
  struct sigaction action{};
  action.sa_handler = ReapChildren;
  sigemptyset(&action.sa_mask);
  // SA_RESTART: a read of the script file is not cut short by a child's end.
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &action, nullptr);
}

}  // namespace tunzo
