#include "automation/process_actions.h"

#include <optional>
#include <string>

namespace tunzo {

std::optional<StartFailure> Launch(Desktop& desktop, const LaunchLine& command_line) {
  const std::optional<std::string> folder = command_line.Folder();
  if (folder && !folder->empty()) desktop.SetCurrentDirectory(*folder);
  const std::optional<std::string> program = command_line.Program();
  if (!program || program->empty()) return std::nullopt;
  return desktop.StartProgram(*program);
}

void Wait(Desktop& desktop, std::int32_t milliseconds) {
  // A negative delay would be taken as "forever" by the system's wait (on
  // Windows as an unsigned count of about 49 days); it waits not at all.
  if (milliseconds <= 0) return;
  desktop.Sleep(milliseconds);
}

}  // namespace tunzo
