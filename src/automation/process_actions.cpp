#include "automation/process_actions.h"

#include <chrono>
#include <optional>
#include <string>

namespace tunzo {

LaunchDone Launch(Desktop& desktop, const LaunchLine& command_line) {
  LaunchDone done;
  const std::optional<std::string> folder = command_line.Folder();
  if (folder && !folder->empty()) desktop.SetCurrentDirectory(*folder);
  const std::optional<std::string> program = command_line.Program();
  if (program && !program->empty()) {
    done.command_line = *program;
    done.failure = desktop.StartProgram(*program);
    if (done.failure) {
      done.outcome = LaunchDone::Outcome::kCouldNotStart;
    } else {
      done.outcome = LaunchDone::Outcome::kStarted;
      done.process_id = desktop.LastStartedProcessId();
    }
  }
  done.folder = desktop.CurrentDirectory();
  return done;
}

WaitDone Wait(Desktop& desktop, std::int32_t milliseconds) {
  WaitDone done{milliseconds};
  // A negative delay would be taken as "forever" by the system's wait (on
  // Windows as an unsigned count of about 49 days); it waits not at all.
  if (milliseconds <= 0) return done;
  const auto before = std::chrono::steady_clock::now();
  desktop.Sleep(milliseconds);
  done.waited = true;
  done.took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before);
  return done;
}

}  // namespace tunzo
