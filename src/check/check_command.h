// The checker's command line and what each form of it does, the same on
// every platform; a thin main per platform supplies the CheckPlatform.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_probe.h"
#include "check/pointer_watch.h"
#include "check/record_points.h"
#include "check/time_of_day.h"

namespace tunzo {

struct CheckOptions {
  enum class Mode { kCheck, kWhere, kRecord, kSchedule, kUnschedule, kHelp, kVersion };
  Mode mode = Mode::kCheck;
  bool json = false;
  bool clicks = false;
  std::optional<std::string> path;
  // --record: the first program of a new script.
  std::optional<std::string> command;
  // --record --shell: the command is a shell's, line 3 starts that shell.
  bool shell = false;
  // --schedule: the time of day, and whether a unit of another's may be replaced.
  std::optional<TimeOfDay> schedule_at;
  bool force = false;
  // --shots: the scheduled run keeps pictures of each click.
  bool schedule_shots = false;
};

// The options, or nothing with error set to what is wrong.
std::optional<CheckOptions> ParseCheckOptions(const std::vector<std::string>& arguments, std::string& error);

std::string CheckUsage(std::string_view program);

class CheckPlatform {
 public:
  virtual ~CheckPlatform() = default;
  virtual CheckProbe& Probe() = 0;
  // The pointer watched until Ctrl-C (left presses too, with clicks); null
  // with why_not set when it cannot be watched.
  virtual std::unique_ptr<PointerWatch> WatchPointer(bool clicks, std::string& why_not) = 0;
  // What recording points needs; null with why_not set where it cannot be done.
  virtual RecordPlatform* Recording(std::string& why_not);
  // Schedules the script's folder daily at a time, or ends that; returns
  // the exit code. Where there is no scheduler to use, says so and gives 1.
  virtual int Schedule(std::string_view program, const CheckOptions& options);
  // Standard output, written at once (flushed). Returns why not all of text
  // was written (a full disk, a pipe whose reader has gone, a closed
  // output), in the system's words; nothing when it was.
  virtual std::optional<std::string> Write(std::string_view text);
  // Standard error, written at once; a failure there has nowhere to go.
  virtual void WriteError(std::string_view text);
  // Whether standard output is a terminal (a console), where the point
  // finder's live line may write over itself. Elsewhere (a file, a pipe)
  // it writes plain lines.
  virtual bool OutputIsTerminal() const { return false; }
};

// The exit code when the output could not be written: what was printed is
// not the whole plan, so neither verdict may be taken from the exit code.
inline constexpr int kExitOutputFailed = 3;

// Runs the checker; returns its exit code: 0 the run would complete, 1 it
// would stop on an error (or the point finder could not start), 2 bad usage,
// 3 (kExitOutputFailed) the output could not be written; --record adds
// kExitFileUnchanged and kExitRecordStopped.
int CheckMain(CheckPlatform& platform, std::string_view program, const std::vector<std::string>& arguments);

// The point finder's texts: the live line (written over itself on a
// terminal, one line a move elsewhere) and a press.
std::string WhereLiveLine(ScreenPoint screen, ScreenPoint client_origin);
std::string WhereClickLine(ScreenPoint screen, ScreenPoint client_origin);

}  // namespace tunzo
