// RunScript: one scripted run over the script file.
#include <string>

#include "automation/automation.h"
#include "automation/process_actions.h"
#include "automation/script_steps.h"
#include "core/errors.h"
#include "core/integer_text.h"
#include "core/run_stage.h"
#include "core/script_reader.h"
#include "core/start_failure.h"

namespace tunzo {
namespace {

// Longer than any command line a system starts: Windows takes 32767
// characters, Linux 6 MiB of arguments (only blanks between arguments, which
// are not passed on, could pad a startable line beyond this), and longer
// than any folder a system enters. A longer line is not held: it starts
// nothing, though its folder (or the part before a byte 0) may still count.
constexpr std::size_t kMaxCommandLineLength = 8 << 20;

// A delay, X or Y line, parsed as it is read: a line of any length takes
// bounded memory.
PiecewiseIntegerText ReadIntegerLine(ScriptLineReader& script) {
  PiecewiseIntegerText text;
  script.ReadLinePieces([&text](std::string_view piece) { text.Append(piece); });
  return text;
}

// Two watches of the lines as one: the caller's, then the observers'.
class BothTaps : public LineTap {
 public:
  BothTaps(LineTap& first, LineTap& second) : first_(first), second_(second) {}
  void Text(std::string_view piece) override { first_.Text(piece), second_.Text(piece); }
  void DroppedCarriageReturn() override { first_.DroppedCarriageReturn(), second_.DroppedCarriageReturn(); }
  void CutByCtrlZ() override { first_.CutByCtrlZ(), second_.CutByCtrlZ(); }
  void Skipped(std::string_view piece) override { first_.Skipped(piece), second_.Skipped(piece); }
  void LineEnded(bool at_line_feed) override { first_.LineEnded(at_line_feed), second_.LineEnded(at_line_feed); }

 private:
  LineTap& first_;
  LineTap& second_;
};

// Ends the step in progress for the observers, with the error that ended
// it, when the run leaves it by an exception.
class StepInProgress {
 public:
  StepInProgress(StepDone*& current, StepDone& done) : current_(current) { current_ = &done; }
  ~StepInProgress() { current_ = nullptr; }
  StepInProgress(const StepInProgress&) = delete;
  StepInProgress& operator=(const StepInProgress&) = delete;

 private:
  StepDone*& current_;
};

}  // namespace

void Automation::RunScript(LineTap* tap, ScriptPlace* place) {
  ScriptPlace unwatched;
  ScriptPlace& here = place != nullptr ? *place : unwatched;
  // The folder is named before the open: a launch changes the current
  // directory, and the file's name must stay the one the run opened.
  here = ScriptPlace{};
  if (place != nullptr) here.folder = desktop_.CurrentDirectory();
  try {
    observers_.RunBegins(here);
    // The file is opened afresh in the current directory, which an earlier
    // launch may have changed; it stays open (readers only) until the run ends.
    const StageScope stage;
    SetStage("while opening " + std::string(kScriptFileName));
    ScriptLineReader script(desktop_.OpenScriptFile(std::string(kScriptFileName)));
    BothTaps both(*(tap != nullptr ? tap : observers_.LineWatch()), *observers_.LineWatch());
    script.SetTap(tap != nullptr ? static_cast<LineTap*>(&both) : observers_.LineWatch());
    here.opened = true;

    // Asked once the file is open and before the first step.
    SetStage("before line 1 of " + std::string(kScriptFileName));
    observers_.BeforeFirstStep();
    RunSteps(script, here);
  } catch (const std::exception& error) {
    observers_.RunEnded({false, &error});
    throw;
  } catch (...) {
    observers_.RunEnded({false, nullptr});
    throw;
  }
  observers_.RunEnded({true, nullptr});
}

void Automation::RunSteps(ScriptLineReader& script, ScriptPlace& here) {
  // Each step reads its lines only when it comes, and is carried out before
  // the next line is read.
  int line = 1;
  for (const Step step : kScriptSteps) {
    StepDone done;
    done.at = {step, line, line + LinesOf(step) - 1, StepRole(line)};
    line += LinesOf(step);
    SetStage(ScriptStepStage(kScriptFileName, done.at.first_line, done.at.last_line, StageNameOf(step)));
    here.line = done.at.first_line;
    observers_.StepBegins(done.at);
    try {
      const StepInProgress in_progress(step_, done);
      RunStep(script, here, done);
    } catch (const std::exception& error) {
      done.error = &error;
      done.failed = true;
      observers_.StepEnded(done);
      throw;
    } catch (...) {
      done.failed = true;
      observers_.StepEnded(done);
      throw;
    }
    observers_.StepEnded(done);
  }
}

void Automation::RunStep(ScriptLineReader& script, ScriptPlace& here, StepDone& done) {
  const int first_line = done.at.first_line;
  switch (done.at.step) {
    case Step::kWait:
      done.wait = Wait(desktop_, ReadIntegerLine(script).ToInt());
      break;
    case Step::kTitle:
      script.SkipLine();  // the title of a window: read and passed over
      break;
    case Step::kLaunch: {
      LaunchLine command_line(desktop_.LaunchFolderRules(), kMaxCommandLineLength);
      script.ReadLinePieces([&command_line](std::string_view piece) { command_line.Append(piece); });
      done.launch = Launch(desktop_, command_line);
      // A program that cannot start is passed over, and the run goes on
      // with its exit code unchanged; but it says so, for whoever reads
      // the log of an unattended run.
      if (const std::optional<StartFailure>& failure = done.launch->failure) {
        desktop_.WriteNotice(CouldNotStartLine(first_line, failure->program, failure->reason));
      }
      break;
    }
    case Step::kClick: {
      const PiecewiseIntegerText x_text = ReadIntegerLine(script);
      here.line = first_line + 1;
      const PiecewiseIntegerText y_text = ReadIntegerLine(script);
      // Y is converted before X, so with both bad the error names Y's text.
      const std::int32_t y = y_text.ToInt();
      here.line = first_line;
      const std::int32_t x = x_text.ToInt();
      MoveCursor(x, y);
      LeftClick();
      break;
    }
  }
}

}  // namespace tunzo
