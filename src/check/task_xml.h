// The Task Scheduler task that runs a script's folder unattended every day,
// as the XML text that schtasks /create /xml takes. Portable: the scheduler
// itself is driven by the Windows program.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/time_of_day.h"

namespace tunzo {

struct TaskFacts {
  std::string folder;   // the job folder: Start in, and where tunzo.log goes
  std::string program;  // Tunzo.exe's full path
  TimeOfDay at;
  bool shots = false;  // TUNZO_SHOTS to a folder in the job folder
};

// Text between XML tags or in an attribute: & < > " ' as entities.
std::string XmlEscaped(std::string_view text);
// The text back: the five named entities and numeric ones below 128
// decoded; any other entity stays as written (it then matches no folder).
std::string XmlDecoded(std::string_view text);

// What a stored task holds of the parts a schedule needs, read from its
// XML (as schtasks /query /xml gives it or the task file keeps it):
// each element's text decoded, nothing when it is not there.
struct StoredTask {
  std::optional<std::string> description;
  bool has_trigger = false;  // a calendar or time trigger with its start
  std::optional<std::string> command;
  std::optional<std::string> arguments;
  std::optional<std::string> working_directory;
};
StoredTask ReadStoredTask(std::string_view xml);

// Whether a stored task's description marks it as made for folder.
bool TaskMadeFor(std::string_view xml, std::string_view folder);

// What the stored task lacks of the one TaskXml(facts) asked for, in words
// ("the daily trigger", "the action", "the start folder"); empty when
// nothing is missing.
std::vector<std::string> TaskMissing(const StoredTask& stored, const TaskFacts& facts);

// The words the task's description starts with; followed by the folder,
// they tell a later schedule its own task from another.
std::string TaskMark(std::string_view folder);

// The cmd.exe arguments of the task: TUNZO_NO_BOX=1, TUNZO_TRACE (and with
// shots TUNZO_SHOTS) in the folder the task starts in, a date line, then
// the unattended run with its standard error, appended to tunzo.log there.
std::string TaskArguments(std::string_view program, bool shots = false);

// The whole task (in characters of the system's code page; the caller
// writes it as UTF-16): daily at the time, only while the user is logged
// on, starting in the folder, through cmd.
std::string TaskXml(const TaskFacts& facts);

}  // namespace tunzo
