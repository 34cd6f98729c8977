// RunScript: one scripted run over the script file.
#include <string>

#include "automation/process_actions.h"
#include "automation/script_steps.h"
#include "core/errors.h"
#include "core/integer_text.h"
#include "core/run_stage.h"
#include "core/script_reader.h"
#include "core/start_failure.h"
#include "ui/Unit1.h"

namespace tunzo {
namespace {

// Longer than any command line a system starts: Windows takes 32767
// characters, Linux 6 MiB of arguments (only blanks between arguments, which
// are not passed on, could pad a startable line beyond this), and longer
// than any folder a system enters. A longer line is not held: it starts
// nothing, though its folder (or the part before a byte 0) may still count.
constexpr std::size_t kMaxCommandLineLength = 8 << 20;

const char* StepName(Step step) {
  switch (step) {
    case Step::kWait: return "a wait";
    case Step::kTitle: return "the window title";
    case Step::kLaunch: return "a launch";
    case Step::kClick: return "a click";
  }
  return "";
}

// A delay, X or Y line, parsed as it is read: a line of any length takes
// bounded memory.
PiecewiseIntegerText ReadIntegerLine(ScriptLineReader& script) {
  PiecewiseIntegerText text;
  script.ReadLinePieces([&text](std::string_view piece) { text.Append(piece); });
  return text;
}

}  // namespace

void TForm1::RunScript(LineTap* tap, ScriptPlace* place) {
  ScriptPlace unwatched;
  ScriptPlace& here = place != nullptr ? *place : unwatched;
  // The folder is named before the open: a launch changes the current
  // directory, and the file's name must stay the one the run opened.
  here = ScriptPlace{};
  if (place != nullptr) here.folder = desktop_.CurrentDirectory();

  // The file is opened afresh in the current directory, which an earlier
  // launch may have changed; it stays open (readers only) until the run ends.
  const StageScope stage;
  SetStage("while opening " + std::string(kScriptFileName));
  ScriptLineReader script(desktop_.OpenScriptFile(std::string(kScriptFileName)));
  script.SetTap(tap);
  here.opened = true;

  // Asked once the file is open and before the first step: a run that no
  // click could reach launches nothing and waits for nothing.
  SetStage("before line 1 of " + std::string(kScriptFileName));
  if (const std::optional<ClickBarrier> barrier = desktop_.FindClickBarrier(std::nullopt)) {
    RaiseDesktopUnreachable(*barrier);
  }

  // Each step reads its lines only when it comes, and is carried out before
  // the next line is read.
  int line = 1;
  for (const Step step : kScriptSteps) {
    const int first_line = line;
    SetStage(ScriptStepStage(kScriptFileName, line, line + LinesOf(step) - 1, StepName(step)));
    line += LinesOf(step);
    here.line = first_line;
    switch (step) {
      case Step::kWait:
        Wait(desktop_, ReadIntegerLine(script).ToInt());
        break;
      case Step::kTitle:
        script.SkipLine();  // the title of a window: read and passed over
        break;
      case Step::kLaunch: {
        LaunchLine command_line(desktop_.LaunchFolderRules(), kMaxCommandLineLength);
        script.ReadLinePieces([&command_line](std::string_view piece) { command_line.Append(piece); });
        // A program that cannot start is passed over, and the run goes on
        // with its exit code unchanged; but it says so, for whoever reads
        // the log of an unattended run.
        if (const std::optional<StartFailure> failure = Launch(desktop_, command_line)) {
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
}

}  // namespace tunzo
