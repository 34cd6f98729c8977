/*
 * Starts a program with its output and error streams joined in one pipe, reads the pipe to its
 * end, then collects the exit status. That order matters: a child that fills the pipe blocks until
 * someone reads, so waiting first could hang both sides.
 */
#include "platform/posix/process_output_posix.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace tunzo {
namespace {

// A pipe's two ends, closed when they go.
class Pipe {
 public:
  // Close-on-exec keeps both ends out of the child; the copies made by dup2 onto 1 and 2 lack the
  // flag and stay open there.
  Pipe() {
    if (pipe2(ends_, O_CLOEXEC) != 0) ends_[0] = ends_[1] = -1;
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    CloseWriteEnd();
    if (ends_[0] >= 0) close(ends_[0]);
  }
  bool Open() const { return ends_[0] >= 0; }
  int ReadEnd() const { return ends_[0]; }
  int WriteEnd() const { return ends_[1]; }
  void CloseWriteEnd() {
    if (ends_[1] >= 0) close(ends_[1]);
    // Marks the end as closed, so the destructor does not close it again.
    ends_[1] = -1;
  }

 private:
  int ends_[2];
};

}  // namespace

int RunCollectingOutput(const std::vector<std::string>& arguments, std::string& output,
                        const std::vector<std::string>& extra_environment) {
  Pipe pipe;
  if (!pipe.Open() || arguments.empty()) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe.WriteEnd(), 1);
  posix_spawn_file_actions_adddup2(&actions, pipe.WriteEnd(), 2);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : extra_environment) envp.push_back(const_cast<char*>(entry.c_str()));
  // getenv takes the first match, so an extra entry placed earlier overrides an inherited one.
  for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
  envp.push_back(nullptr);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process holds a write end, the read below would never see the end of the output.
  pipe.CloseWriteEnd();
  if (failed != 0) return -1;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(pipe.ReadEnd(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tunzo
