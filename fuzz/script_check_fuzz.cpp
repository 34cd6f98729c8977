// Fuzz target: the checker over whole script files, against the run itself.
//
// The input is the script file. One small made-up system (a few folders, a
// few programs that start, every other program refused) stands behind both
// the checker's probe and the desktop of a real RunScript, so the two see
// the same world. Checked:
// - the text plan holds no raw control byte but its line feeds, and no
//   byte that is not UTF-8;
// - the JSON plan is JSON (a strict reader takes it) and gives back each
//   line's exact bytes, as far as the plan keeps them, and the exact
//   message of the error;
// - the checker's verdict is the run's: the same error kind and message or
//   none, the same clicks at the same screen points, the same waits, and
//   the same "could not start" lines, word for word;
// - a desktop that no click can reach from some moment of the run on (the
//   world's barrier, chosen by the file's length) stops both at the same
//   question, with the same error and the same line.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/run_modes.h"
#include "check/plan_json.h"
#include "check/plan_text.h"
#include "check/script_check.h"
#include "core/command_line.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/posix_start.h"
#include "core/printable_text.h"
#include "core/script_reader.h"
#include "core/start_failure.h"
#include "core/window_record.h"
#include "fuzz_check.h"
#include "json_reader.h"
#include "script_model.h"
#include "ui/Unit1.h"

namespace tunzo::fuzz {
namespace {

const ScreenPoint kOrigin{435, 187};
const std::string kHome = "/home/u";

// The world both sides see: folders that can be entered and programs that
// start; every other program cannot start, for want of a file.
struct World {
  std::set<std::string> folders{"/opt/", "/opt/\x1B]0;x\x07/", "/home/u/sub/"};
  std::set<std::string> programs{"/opt/app", "/home/u/tool", "/opt/\x7F\xC2\x9B"};
  // From which barrier question on (0: the one before the first step, then
  // one before each click) no click reaches a program, and why; none: never.
  std::optional<std::size_t> barrier_from;
  ClickBarrier barrier = ClickBarrier::kLocked;

  explicit World(std::size_t script_size) {
    // Five of seven lengths lock the desktop at one of the five questions.
    if (script_size % 7 < 5) barrier_from = script_size % 7;
    barrier = static_cast<ClickBarrier>(script_size / 7 % 5);
  }
  // The answer to a side's asked-th question (from 0).
  std::optional<ClickBarrier> BarrierAt(std::size_t asked) const {
    if (barrier_from && asked >= *barrier_from) return barrier;
    return std::nullopt;
  }

  std::optional<std::string> Enter(const std::string& cwd, const std::string& folder) const {
    std::string path = AgainstDirectory(cwd, folder, PathStyle::kPosix);
    if (path.empty() || path.back() != '/') path += '/';
    if (folders.count(path) == 0) return std::nullopt;
    return path.substr(0, path.size() - 1);
  }
  // What the start of command_line would do from cwd: nothing (blanks
  // only), a start, or a failure.
  std::optional<std::optional<StartFailure>> Start(const std::string& cwd, const std::string& command_line) const {
    const std::vector<std::string> arguments = SplitCommandLine(command_line);
    if (arguments.empty()) return std::nullopt;
    if (programs.count(AgainstDirectory(cwd, arguments.front(), PathStyle::kPosix)) != 0) return std::optional<StartFailure>();
    return std::optional<StartFailure>(StartFailure{arguments.front(), PosixStartReason(2)});
  }
};

class WorldProbe : public CheckProbe {
 public:
  WorldProbe(const World& world, const std::string& script) : world_(world), script_(script) {}
  // The made-up world holds no window file: the run clicks without a check.
  std::unique_ptr<ByteSource> OpenScript(const std::string& path) override {
    if (path.ends_with(kWindowFileName)) RaiseInOutError(2);
    return std::make_unique<BytesSource>(script_);
  }
  bool IsFolder(const std::string&) const override { return false; }
  std::string Join(const std::string& folder, const std::string& name) const override { return folder + "/" + name; }
  FolderRules LaunchFolderRules() const override { return kPosixFolderRules; }
  std::string CurrentDirectory() const override { return kHome; }
  std::optional<std::string> EnterFolder(const std::string& cwd, const std::string& folder) const override {
    return world_.Enter(cwd, folder);
  }
  ProgramReport FindProgram(const std::string& cwd, const std::string& command_line) const override {
    ProgramReport report;
    report.arguments = SplitCommandLine(command_line);
    const auto start = world_.Start(cwd, command_line);
    if (!start) {
      report.result = ProgramReport::Result::kNothingToStart;
      return report;
    }
    report.program = report.arguments.front();
    report.path = AgainstDirectory(cwd, report.program, PathStyle::kPosix);
    report.result = *start ? ProgramReport::Result::kCannotStart : ProgramReport::Result::kStarts;
    if (*start) report.reason = (*start)->reason;
    return report;
  }
  OriginReport UnattendedOrigin() override { return {kOrigin, "fuzz"}; }
  std::optional<ScreenRect> Screen() const override { return ScreenRect{0, 0, 1280, 1024}; }
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint>) override {
    return world_.BarrierAt(asked_++);
  }

 private:
  const World& world_;
  const std::string& script_;
  std::size_t asked_ = 0;
};

// The run's desktop in the same world: it records what the run does.
class WorldDesktop : public Desktop {
 public:
  WorldDesktop(const World& world, const std::string& script) : world_(world), script_(script) {}
  std::vector<ScreenPoint> clicks;
  std::vector<std::string> notices;
  std::int64_t waited = 0;

  bool SetCursorPos(ScreenPoint point) override {
    pointer_ = point;
    return true;
  }
  bool LeftButtonDown() override { return true; }
  bool LeftButtonUp() override {
    clicks.push_back(pointer_);
    return true;
  }
  void ShowCursor(bool) override {}
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint>) override {
    return world_.BarrierAt(asked_++);
  }
  std::optional<WindowFacts> TopLevelWindowAt(ScreenPoint) override { return std::nullopt; }
  FolderRules LaunchFolderRules() const override { return kPosixFolderRules; }
  void SetCurrentDirectory(const std::string& folder) override {
    if (const auto entered = world_.Enter(directory_, folder)) directory_ = *entered;
  }
  std::string CurrentDirectory() const override { return directory_; }
  std::optional<StartFailure> StartProgram(const std::string& command_line) override {
    return world_.Start(directory_, command_line).value_or(std::nullopt);
  }
  void WriteNotice(std::string_view line) override { notices.emplace_back(line); }
  void Sleep(std::int32_t milliseconds) override { waited += milliseconds; }
  std::unique_ptr<ByteSource> OpenScriptFile(const std::string& name) override {
    if (name == kWindowFileName) RaiseInOutError(2);
    return std::make_unique<BytesSource>(script_);
  }

 private:
  const World& world_;
  const std::string& script_;
  std::string directory_ = kHome;  // the run is started in the script's folder
  ScreenPoint pointer_;
  std::size_t asked_ = 0;
};

class HiddenWindow : public FormWindow {
 public:
  ScreenPoint ClientOrigin() const override { return kOrigin; }
  void Hide() override {}
  std::string ControlText(std::string_view) const override { return {}; }
  void SetControlText(std::string_view, const std::string&) override {}
};

void CheckPrintable(const std::string& text, const std::string& what) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) Fail(what + ": a byte that is not UTF-8 at " + std::to_string(i));
    const char32_t code_point = Utf8CodePoint(text, i, length);
    if ((code_point < 0x20 && code_point != '\n') || (code_point >= 0x7F && code_point <= 0x9F)) {
      Fail(what + ": a raw control character " + std::to_string(code_point) + " at " + std::to_string(i));
    }
    i += length;
  }
}

void CheckJson(const Plan& plan, const std::string& script) {
  const std::string text = PlanJson(plan);
  CheckPrintable(text, "JSON");
  std::string error;
  const std::optional<json::Value> document = json::Reader(text).Document(error);
  if (!document) Fail("the JSON plan is not JSON: " + error);
  const std::vector<ModelLine> model = ModelLines(script);
  for (const json::Value& step : (*document)["steps"].items) {
    for (const json::Value& line : step["lines"].items) {
      const auto number = static_cast<std::size_t>(line["number"].Integer());
      const std::string whole = number <= model.size() ? model[number - 1].text : "";
      const std::optional<std::string> rebuilt = json::ExactText(line, "text");
      if (rebuilt != whole.substr(0, PlanLine::kShownLimit)) {
        Fail("line " + std::to_string(number) + " rebuilt as \"" + Escaped(rebuilt.value_or("(none)")) +
             "\", the file holds \"" + Escaped(whole) + "\"");
      }
      if (static_cast<std::size_t>(line["length"].Integer()) != whole.size()) {
        Fail("line " + std::to_string(number) + ": length " + line["length"].text);
      }
    }
  }
  if (plan.error && json::ExactText((*document)["verdict"]["error"], "message") != plan.error->message) {
    Fail("the error's message does not come back from the JSON");
  }
}

void CheckAgainstTheRun(const Plan& plan, const World& world, const std::string& script) {
  WorldDesktop desktop(world, script);
  HiddenWindow window;
  TForm1 form(desktop, window);
  std::optional<std::string> run_error;
  ScriptPlace place;
  try {
    form.RunScript(nullptr, &place);
  } catch (const EDesktopUnreachable& error) {
    run_error = std::string(ErrorKindName(error)) + ": " + error.what();
    // The run names the click's first line, or none before the first step.
    if (plan.error && plan.error->line != place.line) {
      Fail("the desktop barrier: the check stops at line " + std::to_string(plan.error->line) + ", the run at " +
           std::to_string(place.line));
    }
    if (!plan.error || plan.error->barrier != error.Barrier()) Fail("the check names another barrier");
  } catch (const std::exception& error) {
    run_error = std::string(ErrorKindName(error)) + ": " + error.what();
  }
  const std::optional<std::string> check_error =
      plan.error ? std::optional<std::string>(plan.error->kind + ": " + plan.error->message) : std::nullopt;
  if (check_error != run_error) {
    Fail("verdict: the check says [" + Escaped(check_error.value_or("completes")) + "], the run [" +
         Escaped(run_error.value_or("completes")) + "]");
  }
  std::vector<ScreenPoint> clicks;
  std::vector<std::string> notices;
  for (const PlanStep& step : plan.steps) {
    if (step.failed) continue;
    if (step.role == Step::kClick) clicks.push_back(step.click.screen);
    const auto& program = step.launch.program;
    if (step.role == Step::kLaunch && program && program->result == ProgramReport::Result::kCannotStart) {
      notices.push_back(CouldNotStartLine(step.first_line, program->program, program->reason));
    }
  }
  if (clicks != desktop.clicks) Fail("the clicks differ from the run's");
  if (plan.total_wait_ms != desktop.waited) Fail("the waits differ from the run's");
  if (notices != desktop.notices) {
    Fail("the launches that cannot start differ: the run printed " + std::to_string(desktop.notices.size()) +
         " lines, the check foresaw " + std::to_string(notices.size()));
  }
}

}  // namespace
}  // namespace tunzo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tunzo::fuzz;
  const std::string script(reinterpret_cast<const char*>(data), size);
  const World world(size);
  WorldProbe probe(world, script);
  const tunzo::Plan plan = tunzo::CheckScript(probe, "TUNZO2.CFG");
  CheckPrintable(tunzo::PlanText(plan), "text plan");
  CheckJson(plan, script);
  CheckAgainstTheRun(plan, world, script);
  return 0;
}
