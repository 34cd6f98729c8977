// The Task Scheduler task that runs a script's folder unattended every day,
// as the XML text that schtasks /create /xml takes. Portable: the scheduler
// itself is driven by the Windows program.
#pragma once

#include <string>
#include <string_view>

#include "check/time_of_day.h"

namespace tunzo {

struct TaskFacts {
  std::string folder;   // the job folder: Start in, and where tunzo.log goes
  std::string program;  // Tunzo.exe's full path
  TimeOfDay at;
};

// Text between XML tags or in an attribute: & < > " ' as entities.
std::string XmlEscaped(std::string_view text);

// The words the task's description starts with; followed by the folder,
// they tell a later schedule its own task from another.
std::string TaskMark(std::string_view folder);

// The cmd.exe arguments of the task: TUNZO_NO_BOX=1, a date line, then the
// unattended run with its standard error, appended to tunzo.log in the
// folder the task starts in.
std::string TaskArguments(std::string_view program);

// The whole task (in characters of the system's code page; the caller
// writes it as UTF-16): daily at the time, only while the user is logged
// on, starting in the folder, through cmd.
std::string TaskXml(const TaskFacts& facts);

}  // namespace tunzo
