#include "check/script_check.h"

#include <exception>
#include <string_view>

#include "app/run_modes.h"
#include "automation/automation.h"
#include "check/origin_window.h"
#include "check/plan_warnings.h"
#include "check/window_check_plan.h"
#include "core/command_line.h"
#include "core/errors.h"
#include "core/integer_text.h"
#include "core/reports.h"

namespace tunzo {
namespace {

// The desktop a checked run acts on: every action is written into the plan
// instead of being done. It also observes the run: the lines as the run
// reads them, and each step as the run says it went.
class PlanRecorder : public Desktop, public RunObserver, public LineTap {
 public:
  PlanRecorder(CheckProbe& probe, Plan& plan, std::string start_directory)
      : probe_(probe), plan_(plan), directory_(std::move(start_directory)) {}

  bool Opened() const { return opened_; }
  // The number of the line being read, or the next one to be read.
  int ReadingLine() const { return static_cast<int>(plan_.lines.size()) + 1; }

  // RunObserver: a step's row starts before its first line is read; its
  // actions follow, and its end says what the wait and the click did.
  LineTap* LineWatch() override { return this; }
  void StepBegins(const StepAt& step) override { StartStepAt(step.first_line); }
  void StepEnded(const StepDone& done) override {
    if (done.wait && done.wait->waited) {
      CurrentStep().waited_ms = done.wait->asked_ms;
      plan_.total_wait_ms += done.wait->asked_ms;
    }
    if (done.click && done.click->released) {
      PlanClick& click = CurrentStep().click;
      click.screen = done.click->place.screen;
      click.client = done.click->place.client;
      click.lands = plan_.screen ? WhereItLands(click.screen, *plan_.screen) : click.screen;
      ++plan_.clicks;
    }
  }

  // Desktop: recorded, never done.
  bool SetCursorPos(ScreenPoint) override { return true; }
  bool LeftButtonDown() override { return true; }
  bool LeftButtonUp() override { return true; }
  void ShowCursor(bool) override {}
  // The same question the run asks, at the same moments; the probe only looks.
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint> click_point) override {
    return probe_.FindClickBarrier(click_point);
  }
  std::optional<WindowFacts> TopLevelWindowAt(ScreenPoint) override { return std::nullopt; }
  FolderRules LaunchFolderRules() const override { return probe_.LaunchFolderRules(); }
  void SetCurrentDirectory(const std::string& folder) override {
    PlanLaunch& launch = CurrentStep().launch;
    launch.folder = folder;
    launch.entered = probe_.EnterFolder(directory_, folder);
    if (launch.entered) directory_ = *launch.entered;
    launch.directory = directory_;
  }
  std::string CurrentDirectory() const override { return directory_; }
  std::optional<StartFailure> StartProgram(const std::string& command_line) override {
    PlanLaunch& launch = CurrentStep().launch;
    launch.command_line = command_line;
    const auto arguments = SplitCommandLineAt(command_line);
    launch.folder_from_argument = !arguments.empty() && launch.folder.size() > arguments.front().end;
    ProgramReport program = probe_.FindProgram(directory_, command_line);
    if (program.result == ProgramReport::Result::kNothingToStart) return std::nullopt;
    ++plan_.launches;
    std::optional<StartFailure> failure;
    if (program.result == ProgramReport::Result::kCannotStart) failure = StartFailure{program.program, program.reason};
    launch.program = std::move(program);
    return failure;
  }
  // The run's line about a launch that could not start: the plan says it
  // in its own row and warning.
  void WriteNotice(std::string_view) override {}
  void Sleep(std::int32_t) override {}
  std::unique_ptr<ByteSource> OpenScriptFile(const std::string&) override {
    auto file = probe_.OpenScript(plan_.script_path);
    opened_ = true;
    return file;
  }

  // LineTap: the lines as the run reads them.
  void Text(std::string_view piece) override {
    Settle();
    PlanLine& line = Line();
    line.text.append(piece.substr(0, PlanLine::kShownLimit - std::min(PlanLine::kShownLimit, line.text.size())));
    line.length += piece.size();
    parser_.Feed(piece);
  }
  void DroppedCarriageReturn() override {
    Settle();
    Line();
    carriage_return_pending_ = true;
  }
  void CutByCtrlZ() override {
    Settle();
    Line().cut_by_ctrl_z = true;
  }
  void Skipped(std::string_view piece) override {
    for (const char c : piece) {
      if (c != '\r') Line().skipped_text = true;
    }
  }
  void LineEnded(bool at_line_feed) override {
    PlanLine& line = Line();
    // A carriage return just before the line feed belongs to the line end;
    // any other one was dropped from the text.
    if (carriage_return_pending_ && !at_line_feed) line.stray_carriage_return = true;
    carriage_return_pending_ = false;
    line.past_end = !at_line_feed && line.length == 0 && !line.cut_by_ctrl_z && !line.stray_carriage_return;
    line.value = parser_.Value();
    plan_.lines.push_back(std::move(line));
    open_line_.reset();
    parser_ = {};
  }

  // Starts the row of the step that begins with line (1-based); nothing for
  // other lines.
  void StartStepAt(int line) {
    const std::optional<StepAtLine> reading = StepReadingLine(line);
    if (!reading || reading->first_line != line) return;
    PlanStep& row = plan_.steps.emplace_back();
    row.role = reading->step;
    row.first_line = line;
    row.launch.directory = directory_;  // where a launch stands unless it enters a folder
  }

 private:
  // A carriage return followed by more of the same line ended no line.
  void Settle() {
    if (carriage_return_pending_) Line().stray_carriage_return = true;
    carriage_return_pending_ = false;
  }
  PlanLine& Line() {
    if (!open_line_) {
      open_line_.emplace();
      open_line_->number = ReadingLine();
    }
    return *open_line_;
  }
  PlanStep& CurrentStep() { return plan_.steps.back(); }

  CheckProbe& probe_;
  Plan& plan_;
  std::string directory_;  // the current directory the run would have
  bool opened_ = false;
  std::optional<PlanLine> open_line_;
  IntegerTextParser parser_;
  bool carriage_return_pending_ = false;
};

// The line a conversion error names: a click converts Y before X.
int ConvertErrorLine(const Plan& plan) {
  const PlanStep& step = plan.steps.back();
  if (step.role != Step::kClick) return step.first_line;
  const PlanLine& y = plan.lines[static_cast<std::size_t>(step.first_line)];
  return y.value ? step.first_line : step.first_line + 1;
}

void RecordError(Plan& plan, PlanRecorder& recorder, const std::exception& error) {
  PlanError& recorded = plan.error.emplace();
  recorded.kind = ErrorKindName(error);
  recorded.message = error.what();
  if (!recorder.Opened()) return;  // line 0: before any step
  if (const auto* unreachable = dynamic_cast<const EDesktopUnreachable*>(&error)) {
    // Found before the first step (line 0), or before a click: the click's first line.
    recorded.barrier = unreachable->Barrier();
    if (plan.steps.empty()) return;
    recorded.line = plan.steps.back().first_line;
  } else if (dynamic_cast<const EConvertError*>(&error) != nullptr && !plan.steps.empty()) {
    recorded.line = ConvertErrorLine(plan);
  } else {
    // A read failed in this line; its step's row began before the read.
    recorded.line = recorder.ReadingLine();
  }
  if (!plan.steps.empty()) plan.steps.back().failed = true;
}

// Whether the file holds more than the lines a run reads. One byte tells,
// or two where the first is a Ctrl-Z: a file that ends in one (the old
// end-of-file mark) holds nothing more.
bool HasLinesBeyond(CheckProbe& probe, const std::string& path) {
  try {
    ScriptLineReader reader(probe.OpenScript(path));
    for (int line = 0; line < ScriptLineCount(); ++line) reader.SkipLine();
    const std::optional<char> next = reader.ReadByte();
    if (!next) return false;
    return *next != '\x1A' || reader.ReadByte().has_value();
  } catch (const std::exception&) {
    return false;  // what matters is in the plan already
  }
}

}  // namespace

std::string ScriptPathFor(const CheckProbe& probe, const std::optional<std::string>& argument) {
  if (!argument) return std::string(kScriptFileName);
  if (probe.IsFolder(*argument) && FileNameOf(*argument) != kScriptFileName) {
    return probe.Join(*argument, std::string(kScriptFileName));
  }
  return *argument;
}

Plan CheckScript(CheckProbe& probe, const std::string& script_path) {
  Plan plan;
  plan.script_path = script_path;
  plan.origin = probe.UnattendedOrigin();
  plan.screen = probe.Screen();
  plan.display = probe.DisplayName();

  // A run stands in the script's folder: relative launches resolve there.
  const std::string here = probe.CurrentDirectory();
  const std::string folder(LaunchFolder(script_path, probe.LaunchFolderRules()));
  const std::string start = folder.empty() ? here : probe.EnterFolder(here, folder).value_or(here);

  PlanRecorder recorder(probe, plan, start);
  OriginWindow window(plan.origin.client_origin);
  Automation run(recorder, window);
  run.Observe(recorder);
  try {
    run.RunScript();
  } catch (const std::exception& error) {
    RecordError(plan, recorder, error);
  }
  if (recorder.Opened() && !plan.error) plan.lines_beyond = HasLinesBeyond(probe, script_path);
  // The window file is read once the script is open, and stops a run
  // before its first line where it cannot be used or the screen changed.
  if (recorder.Opened()) {
    plan.window_check = CheckWindows(probe, plan);
    if (plan.window_check && (!plan.error || plan.error->line > 0)) {
      if (std::optional<PlanError> stop = WindowCheckStop(*plan.window_check)) plan.error = std::move(stop);
    }
  }
  plan.warnings = PlanWarnings(plan);
  return plan;
}

}  // namespace tunzo
