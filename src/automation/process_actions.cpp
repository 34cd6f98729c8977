#include "automation/process_actions.h"

#include <string>

#include "core/integer_text.h"

namespace tunzo {

void Launch(Desktop& desktop, std::string_view command_line) {
  // The system takes the command line as a C string: it ends at a byte 0.
  const std::string line(UpToFirstNul(command_line));
  const std::string folder = desktop.LaunchFolder(line);
  if (!folder.empty()) desktop.SetCurrentDirectory(folder);
  if (line.empty()) return;
  desktop.StartProgram(line);
}

void Wait(Desktop& desktop, std::int32_t milliseconds) {
  // A negative delay would be taken as "forever" by the system's wait (on
  // Windows as an unsigned count of about 49 days); it waits not at all.
  if (milliseconds <= 0) return;
  desktop.Sleep(milliseconds);
}

}  // namespace tunzo
