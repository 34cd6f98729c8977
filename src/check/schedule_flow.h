// --schedule and --unschedule: what is checked, in which order, and every
// message, over a small interface that each platform's scheduler fills in
// (the systemd user manager, the Task Scheduler).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/time_of_day.h"
#include "core/launch_folder.h"

namespace tunzo {

class CheckPlatform;
struct CheckOptions;

// The exit code when the job is in place and verified but nothing will run
// it yet: no user service manager answers (the units wait for one).
inline constexpr int kExitNoServiceManager = 6;

// The files of the job folder where the scheduled run keeps its record.
inline constexpr const char* kScheduledTraceName = "tunzo-trace.txt";
inline constexpr const char* kScheduledShotsName = "tunzo-shots";

// "tunzo-" and the folder's last name ("/"-separated), each character that
// is not a letter, digit, "-", "_" or "." made "_" ("tunzo-root" for "/"),
// cut to kJobNameLimit bytes so that a unit's file name (and the new file
// written beside it first) stays within a file name's 255 bytes.
std::string JobName(std::string_view folder);
inline constexpr std::size_t kJobNameLimit = 200;

// One piece of a job as the platform found it: a unit file, a task.
struct JobPart {
  enum class State {
    kAbsent,
    kRegular,     // text holds its content
    kNotRegular,  // a symbolic link (a masked unit), a folder, a device
    kUnreadable,  // text says why
  };
  std::string name;  // as the messages name it: a path, a task's name
  State state = State::kAbsent;
  std::string text;
};

// What a step came to. detail: the tool's or the system's words (kFailed),
// what is there instead (kUnavailable).
struct StepOutcome {
  enum class Status { kDone, kUnavailable, kFailed };
  Status status = Status::kDone;
  std::string detail;
};

struct ScheduleRequest {
  std::string folder;   // absolute, no control byte
  std::string program;  // the unattended program beside the checker
  TimeOfDay at;
  bool shots = false;   // pictures of each click in the job folder
};

enum class SchedulerKind { kSystemdUser, kTaskScheduler };

class JobScheduler {
 public:
  virtual ~JobScheduler() = default;
  virtual SchedulerKind Kind() const = 0;
  // How a name is joined to the job folder: the system's separator and, for
  // a double-byte code page, its lead bytes.
  virtual FolderRules JoinRules() const = 0;
  // The folder to schedule (the current directory); empty when unknown.
  virtual std::string Folder() = 0;
  // Whether the folder holds the script.
  virtual bool HasScript(std::string_view folder) = 0;
  // The unattended program beside this one; empty when there is none (why
  // names where it was looked for).
  virtual std::string Program(std::string& why) = 0;
  // The job's parts as they stand now, for the job named name; false with
  // why when there is no place for jobs (no HOME).
  virtual bool ReadJob(std::string_view folder, std::string_view name, std::vector<JobPart>& parts,
                       std::string& why) = 0;
  // Whether a part's text was made by --schedule for this folder.
  virtual bool MadeFor(std::string_view text, std::string_view folder) const = 0;
  // Makes the job's texts from the request and the session's facts; false
  // with why when a fact is missing (no display to click on).
  virtual bool Compose(const ScheduleRequest& request, std::string& why) = 0;
  // Checks the composed job before anything is put in place (kUnavailable:
  // no checker here).
  virtual StepOutcome Verify() = 0;
  // Puts the job in place (kFailed: what is in place is as it was).
  virtual StepOutcome Install() = 0;
  // Makes the installed job run (enables the timer; reads the stored task
  // back). kUnavailable: nothing runs it yet, detail the way that works now.
  virtual StepOutcome Activate() = 0;
  // Stops the job before its parts go (kUnavailable: nothing runs it).
  virtual StepOutcome Deactivate() = 0;
  virtual StepOutcome Remove() = 0;
  // Tells the scheduler the parts are gone (kUnavailable: nobody to tell).
  virtual StepOutcome Forget() = 0;
};

// Runs --schedule or --unschedule; returns the exit code: 0 done, 1 refused
// or a step failed, kExitNoServiceManager in place but not running.
int RunSchedule(JobScheduler& scheduler, CheckPlatform& platform, std::string_view program,
                const CheckOptions& options);

}  // namespace tunzo
