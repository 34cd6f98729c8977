#include "trace/run_trace.h"

#include <utility>

#include "app/run_modes.h"
#include "automation/script_steps.h"
#include "core/paths.h"
#include "core/reports.h"

namespace tunzo {
namespace {

// Enough of a line to recognise it.
constexpr std::size_t kKeptLineText = 256;

// The error's kind and text as the end record names it.
std::string ErrorText(const std::exception& error) {
  std::string kind_and_message = ErrorKindName(error);
  kind_and_message += ": ";
  kind_and_message += WithFullStop(error.what());
  return kind_and_message;
}

}  // namespace

RunTrace::RunTrace(Desktop& desktop, TraceSink* sink, RunFacts facts)
    : desktop_(desktop), sink_(sink), facts_(std::move(facts)), start_(std::chrono::steady_clock::now()) {}

void RunTrace::TakePictures(ScreenPictures& pictures, ShotsFolder& folder, std::function<void(std::string_view)> warn) {
  pictures_ = &pictures;
  shots_ = &folder;
  warn_ = std::move(warn);
}

std::int64_t RunTrace::ElapsedMicroseconds() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

TraceRecord RunTrace::Record(std::string_view kind) const { return TraceRecord(ElapsedMicroseconds(), kind); }

void RunTrace::Write(const TraceRecord& record) {
  if (sink_ != nullptr) sink_->WriteLine(record.Line());
}

void RunTrace::RunBegins(const ScriptPlace& place) {
  start_ = std::chrono::steady_clock::now();
  if (shots_ != nullptr) {
    // The local time (which reads the time zone) only for the pictures.
    std::tm run_start{};
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) run_start = *local;
    shots_->StartRun(run_start);
  }
  place_ = &place;
  reading_line_ = 1;
  checked_.reset();
  lines_.clear();
  // The run names its folder before it opens the file there.
  const std::string script = JoinedPath(place.folder, kScriptFileName, desktop_.LaunchFolderRules());
  if (shots_ != nullptr) shots_->SetScript(script);
  if (sink_ == nullptr) return;
  TraceRecord record = Record("start");
  record.Text("version", facts_.version)
      .Text("display", facts_.display)
      .Number("screen_width", facts_.screen.width)
      .Number("screen_height", facts_.screen.height)
      .Text("script", script);
  Write(record);
}

void RunTrace::Text(std::string_view piece) {
  const auto index = static_cast<std::size_t>(reading_line_);
  if (lines_.size() <= index) lines_.resize(index + 1);
  std::string& line = lines_[index];
  const std::size_t room = kKeptLineText - std::min(kKeptLineText, line.size());
  line.append(piece.substr(0, room));
}

void RunTrace::LineEnded(bool) { ++reading_line_; }

std::string_view RunTrace::LineText(int line) const {
  const auto index = static_cast<std::size_t>(line);
  return line >= 1 && index < lines_.size() ? std::string_view(lines_[index]) : std::string_view();
}

void RunTrace::BeforePress(const PressAt& press) {
  if (place_ == nullptr || !press.step) return;
  press_ = PressSeen{desktop_.TopLevelWindowAt(press.place.screen), {}, *press.step, press.place};
  if (pictures_ != nullptr) press_->picture = TakePicture(press.place.screen, press.step->first_line);
}

void RunTrace::WindowChecked(const WindowCheckDone& check) {
  if (place_ != nullptr) checked_ = check;
}

void RunTrace::StepEnded(const StepDone& done) {
  if (place_ == nullptr) return;
  // After an error the step was not done; but a click whose release the
  // system refused was made, and says so; and a click the window check
  // refused is recorded with what was there, and its picture kept.
  const bool released = done.click && done.click->released;
  const bool check_refused = done.failed && done.click && checked_ && checked_->line == done.at.first_line &&
                             checked_->wait.verdict != WindowVerdict::kMatch;
  if (check_refused) {
    press_ = PressSeen{checked_->wait.seen, {}, done.at, done.click->place};
    if (pictures_ != nullptr) press_->picture = TakePicture(done.click->place.screen, done.at.first_line);
  }
  if (done.failed && !released && !check_refused) {
    checked_.reset();
    return;
  }
  // With pictures alone, only a click's record is wanted (for its page).
  if (sink_ == nullptr && done.at.step != Step::kClick) return;
  TraceRecord record = Record(RecordNameOf(done.at.step));
  record.Lines(done.at.first_line, done.at.last_line);
  switch (done.at.step) {
    case Step::kWait:
      record.Number("asked_ms", done.wait->asked_ms).Milliseconds("waited_ms", done.wait->took.count());
      break;
    case Step::kTitle:
      record.Text("text", LineText(done.at.first_line));
      break;
    case Step::kLaunch:
      RecordLaunch(record, done);
      break;
    case Step::kClick:
      RecordClick(record, *done.click);
      break;
  }
  Write(record);
}

void RunTrace::RecordLaunch(TraceRecord& record, const StepDone& done) {
  const LaunchDone& launch = *done.launch;
  switch (launch.outcome) {
    case LaunchDone::Outcome::kNothingToStart:
      record.Text("command", LineText(done.at.first_line)).Text("folder", launch.folder).Text("failed", "nothing to start");
      break;
    case LaunchDone::Outcome::kCouldNotStart:
      record.Text("command", launch.command_line).Text("folder", launch.folder).Text("failed", launch.failure->reason);
      break;
    case LaunchDone::Outcome::kStarted:
      record.Text("command", launch.command_line).Text("folder", launch.folder);
      if (launch.process_id) record.Number("pid", *launch.process_id);
      break;
  }
}

void RunTrace::RecordClick(TraceRecord& record, const ClickDone& click) {
  record.Point("client", click.place.client.x, click.place.client.y)
      .Point("screen", click.place.screen.x, click.place.screen.y);
  const PressSeen seen = press_.value_or(PressSeen{});
  press_.reset();
  if (const auto& window = seen.window) {
    record.Text("class", window->class_name).Text("title", window->title);
    if (window->process_id) record.Number("pid", *window->process_id);
    if (!window->program.empty()) record.Text("program", window->program);
    // A reader must not take a window's word for the system's: a window
    // may claim to be process 1.
    if (window->process_id && window->process_claimed_by_window) record.Text("claimed_by", "window");
  }
  if (click.refused) record.Number("refused", 1);
  if (checked_) {
    record.Text("check", VerdictName(checked_->wait.verdict)).Number("check_waited_ms", checked_->wait.waited_ms);
    if (checked_->wait.verdict != WindowVerdict::kMatch) record.Number("not_made", 1);
    checked_.reset();
  }
  if (!seen.picture.empty()) {
    record.Text("picture", seen.picture);
    shots_->AddToPage({seen.picture, record.Line()});
  }
}

void RunTrace::RunEnded(const RunEnd& end) {
  if (place_ == nullptr) return;
  TraceRecord record = Record("end");
  record.Number("exit_code", end.completed ? 0 : 1);
  const std::string record_error = end.completed ? std::string() : end.error != nullptr ? ErrorText(*end.error) : "Exception";
  if (!end.completed) {
    record.Text("error", record_error);
    if (place_->opened) record.Number("line", place_->line);
  }
  Write(record);
  if (shots_ != nullptr) {
    // A click whose press was refused, or that a check stopped before its
    // press, has its picture on the page too.
    if (press_ && !press_->picture.empty()) {
      TraceRecord click = Record("click");
      click.Lines(press_->step.first_line, press_->step.last_line)
          .Point("client", press_->place.client.x, press_->place.client.y)
          .Point("screen", press_->place.screen.x, press_->place.screen.y)
          .Number("refused", 1)
          .Text("picture", press_->picture);
      shots_->AddToPage({press_->picture, click.Line()});
    }
    shots_->EndRun(end.completed ? 0 : 1, end.completed ? std::string() : record_error,
                   !end.completed && place_->opened ? std::optional<int>(place_->line) : std::nullopt);
  }
  press_.reset();
  place_ = nullptr;
}

std::string RunTrace::TakePicture(ScreenPoint point, int first_line) {
  // The system keeps the pointer on the screen: the click lands there.
  const ScreenRect& screen = facts_.screen;
  const ScreenPoint on_screen = WhereItLands(point, screen);
  // The area is found from the screen's corner, and read where it stands.
  const ClientPoint from_corner = ScreenToClient(on_screen, {screen.x, screen.y});
  ScreenArea area = PictureArea({from_corner.x, from_corner.y}, screen.width, screen.height);
  if (area.width <= 0 || area.height <= 0) return {};
  area.left = WrappingAdd(area.left, screen.x);
  area.top = WrappingAdd(area.top, screen.y);
  std::optional<Picture> picture = pictures_->ReadArea(area);
  if (!picture) return {};
  DrawCrosshair(*picture, on_screen.x - area.left, on_screen.y - area.top);
  std::string name = PictureFileName(shots_->Stem(), first_line);
  const std::optional<std::string> png = pictures_->EncodePng(*picture);
  const std::optional<std::string> why =
      png ? shots_->WritePicture(name, *png) : "cannot encode the picture " + shots_->PathOf(name);
  if (why) {
    warn_(*why);
    pictures_ = nullptr;  // one warning; the run goes on without pictures
    return {};
  }
  return name;
}

}  // namespace tunzo
