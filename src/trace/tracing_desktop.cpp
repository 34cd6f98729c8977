/*
 * Passes the run's calls on to the real desktop and turns them into trace records. RunStarting
 * sets place_, which switches recording on, and RunEnded clears it. In between, the line tap keeps
 * the text of the lines read, while a move, release, wait or launch finds its step through
 * place_->line. Earlier steps that made no recorded call are written first, with recorded_up_to_
 * marking how far the records reach. A click is gathered in click_ from its move to its release
 * and then written as one record.
 */
#include "trace/tracing_desktop.h"

#include <fstream>
#include <utility>

#include "automation/script_steps.h"

namespace tunzo {
namespace {

// Enough of a line to recognise it; its value is kept whole for a wait.
constexpr std::size_t kKeptLineText = 256;

}  // namespace

TracingDesktop::TracingDesktop(Desktop& desktop, TraceSink* sink, RunFacts facts)
    : desktop_(desktop), sink_(sink), facts_(std::move(facts)), start_(std::chrono::steady_clock::now()) {}

void TracingDesktop::TakePictures(ScreenPictures& pictures, std::string folder,
                                  std::function<void(std::string_view)> warn) {
  pictures_ = &pictures;
  picture_folder_ = std::move(folder);
  warn_ = std::move(warn);
}

void TracingDesktop::RunStarting(const ScriptPlace& place, const FormWindow& window) {
  // The clock restarts here, so that times count from the run's start and not from construction.
  start_ = std::chrono::steady_clock::now();
  const std::time_t now = std::time(nullptr);
  if (const std::tm* local = std::localtime(&now)) run_start_ = *local;
  // Only addresses are kept: both objects must live until RunEnded, and place_->line is read
  // afresh at each call to learn where the run is.
  place_ = &place;
  window_ = &window;
}

std::int64_t TracingDesktop::ElapsedMicroseconds() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

TraceRecord TracingDesktop::Record(std::string_view kind) const { return TraceRecord(ElapsedMicroseconds(), kind); }

void TracingDesktop::Write(const TraceRecord& record) {
  // A run with pictures alone has no sink; its records are still built, because the pictures' page
  // needs the click's line.
  if (sink_ != nullptr) sink_->WriteLine(record.Line());
}

int TracingDesktop::StepLine() const {
  const auto step = StepReadingLine(place_->line);
  return step ? step->first_line : place_->line;
}

void TracingDesktop::Text(std::string_view piece) {
  // The first piece of a line makes its entry, and later pieces of the same line add to it.
  ReadLine& line = lines_[reading_line_];
  // The min keeps the unsigned subtraction from wrapping. With 250 bytes held there is room for 6
  // more; with 256 held, for none.
  const std::size_t room = kKeptLineText - std::min(kKeptLineText, line.text.size());
  line.text.append(piece.substr(0, room));
  if (const auto step = StepReadingLine(reading_line_); step && step->step == Step::kWait) line.value.Append(piece);
}

void TracingDesktop::LineEnded(bool) { ++reading_line_; }

void TracingDesktop::RecordStepsBefore(int first_line) {
  int line = 1;
  for (const Step step : kScriptSteps) {
    const int last = line + LinesOf(step) - 1;
    if (line >= first_line) break;
    if (last > recorded_up_to_) {
      RecordStepWithoutCall({step, line});
      recorded_up_to_ = last;
    }
    line = last + 1;
  }
}

void TracingDesktop::RecordStepWithoutCall(const StepAtLine& step) {
  TraceRecord record = Record(step.step == Step::kTitle    ? "title"
                              : step.step == Step::kWait   ? "wait"
                              : step.step == Step::kLaunch ? "launch"
                                                           : "click");
  record.Lines(step.first_line, step.first_line + LinesOf(step.step) - 1);
  // A line that gave the tap no piece has no entry yet; the lookup makes an empty one, so its text
  // is recorded as empty.
  const ReadLine& line = lines_[step.first_line];
  switch (step.step) {
    case Step::kWait: {
      // The run converted this line already: only a delay of no time or
      // less is passed over without a wait.
      std::int64_t asked = 0;
      // Tracing must not throw into the run: if ToInt throws, asked stays 0 and the record is
      // still written.
      try {
        asked = line.value.ToInt();
      } catch (...) {
      }
      record.Number("asked_ms", asked).Milliseconds("waited_ms", 0);
      break;
    }
    case Step::kLaunch:
      // An empty line, or one too long for any system: nothing started.
      record.Text("command", line.text).Text("folder", desktop_.CurrentDirectory()).Text("failed", "nothing to start");
      break;
    default:
      record.Text("text", line.text);
      break;
  }
  Write(record);
}

void TracingDesktop::RunEnded(int exit_code, const std::string& error) {
  if (!Watching()) return;
  // After an error, the step at its line was not done.
  RecordStepsBefore(exit_code == 0 ? ScriptLineCount() + 1 : StepLine());
  TraceRecord record = Record("end");
  record.Number("exit_code", exit_code);
  if (!error.empty()) {
    record.Text("error", error);
    if (place_->opened) record.Number("line", place_->line);
  }
  Write(record);
  // Cleared only after the last use of StepLine and place_->line; from here on calls are passed on
  // without records.
  place_ = nullptr;
  if (pictures_ != nullptr) WriteIndex();
}

bool TracingDesktop::SetCursorPos(ScreenPoint point) {
  const bool moved = desktop_.SetCursorPos(point);
  if (!Watching()) return moved;
  RecordStepsBefore(StepLine());
  // The client point is worked out from where the window stands now, before the click can move it.
  const ScreenPoint origin = window_->ClientOrigin();
  // The window is looked up before the press because the click itself may close it or bring
  // another to the front. A refused move marks the click refused from the start, and the press and
  // release can only add to that.
  click_ = PendingClick{point, ScreenToClient(point, origin), desktop_.TopLevelWindowAt(point), !moved, {}};
  if (pictures_ != nullptr) click_->picture = TakePicture(point, StepLine());
  return moved;
}

bool TracingDesktop::LeftButtonDown() {
  const bool pressed = desktop_.LeftButtonDown();
  if (click_ && !pressed) click_->refused = true;
  return pressed;
}

bool TracingDesktop::LeftButtonUp() {
  const bool released = desktop_.LeftButtonUp();
  if (!Watching() || !click_) return released;
  if (!released) click_->refused = true;
  RecordClick(StepLine());
  return released;
}

// Needs click_ to be set, which LeftButtonUp checks. It is reset at the end, so a second release
// without a new move records nothing.
void TracingDesktop::RecordClick(int first_line) {
  TraceRecord record = Record("click");
  record.Lines(first_line, first_line + 1)
      .Point("client", click_->client.x, click_->client.y)
      .Point("screen", click_->screen.x, click_->screen.y);
  if (const auto& window = click_->window) {
    record.Text("class", window->class_name).Text("title", window->title);
    if (window->process_id) record.Number("pid", *window->process_id);
    if (!window->program.empty()) record.Text("program", window->program);
    // A reader must not take a window's word for the system's: a window
    // may claim to be process 1.
    if (window->process_id && window->process_claimed_by_window) record.Text("claimed_by", "window");
  }
  if (click_->refused) record.Number("refused", 1);
  if (!click_->picture.empty()) {
    record.Text("picture", click_->picture);
    // The line is taken once the picture's field is in it, so the page and the trace show the same
    // text.
    indexed_.push_back({click_->picture, record.Line()});
  }
  Write(record);
  recorded_up_to_ = first_line + 1;
  click_.reset();
}

std::string TracingDesktop::TakePicture(ScreenPoint point, int first_line) {
  // The system keeps the pointer on the screen: the click lands there.
  const ScreenPoint on_screen = ClampToScreen(point, facts_.screen_width, facts_.screen_height);
  const ScreenArea area = PictureArea(on_screen, facts_.screen_width, facts_.screen_height);
  if (area.width <= 0 || area.height <= 0) return {};
  std::optional<Picture> picture = pictures_->ReadArea(area);
  // A screen that cannot be read costs only this click its picture, and the next click tries
  // again; a failed write below ends the pictures for the run.
  if (!picture) return {};
  // The crosshair is placed relative to the picture's corner: a click at (113,142) in an area
  // starting at (13,42) is drawn at (100,100).
  DrawCrosshair(*picture, on_screen.x - area.left, on_screen.y - area.top);
  std::string name = PictureFileName(run_start_, first_line);
  std::string path = picture_folder_;
  path += desktop_.LaunchFolderRules().separators.front();
  path += name;
  if (!pictures_->WritePng(*picture, path)) {
    std::string warning = "cannot write the picture ";
    warning += path;
    warn_(warning);
    pictures_ = nullptr;  // one warning; the run goes on without pictures
    return {};
  }
  // The bare name is enough for the page, which is written to the same folder.
  return name;
}

void TracingDesktop::WriteIndex() {
  std::string title = "Tunzo run of ";
  // The title borrows the first 15 characters of a picture's name, so a change to PictureFileName
  // can change the title too.
  title += PictureFileName(run_start_, 0).substr(0, 15);
  std::string path = picture_folder_;
  path += desktop_.LaunchFolderRules().separators.front();
  path += "index.html";
  std::ofstream index(path, std::ios::binary | std::ios::trunc);
  index << PictureIndexHtml(title, indexed_);
}

std::optional<ClickBarrier> TracingDesktop::FindClickBarrier(std::optional<ScreenPoint> click_point) {
  return desktop_.FindClickBarrier(click_point);
}

std::optional<WindowFacts> TracingDesktop::TopLevelWindowAt(ScreenPoint point) {
  return desktop_.TopLevelWindowAt(point);
}

void TracingDesktop::ShowCursor(bool show) { desktop_.ShowCursor(show); }

FolderRules TracingDesktop::LaunchFolderRules() const { return desktop_.LaunchFolderRules(); }

void TracingDesktop::SetCurrentDirectory(const std::string& folder) { desktop_.SetCurrentDirectory(folder); }

std::string TracingDesktop::CurrentDirectory() const { return desktop_.CurrentDirectory(); }

std::optional<StartFailure> TracingDesktop::StartProgram(const std::string& command_line) {
  // The program is started before anything is recorded, because the record tells the outcome: the
  // process id or the reason for the failure.
  std::optional<StartFailure> failure = desktop_.StartProgram(command_line);
  if (!Watching()) return failure;
  const int first_line = StepLine();
  RecordStepsBefore(first_line);
  TraceRecord record = Record("launch");
  record.Lines(first_line, first_line).Text("command", command_line).Text("folder", desktop_.CurrentDirectory());
  if (failure) {
    record.Text("failed", failure->reason);
  } else if (const auto process_id = desktop_.LastStartedProcessId()) {
    record.Number("pid", *process_id);
  }
  Write(record);
  recorded_up_to_ = first_line;
  return failure;
}

std::optional<std::int64_t> TracingDesktop::LastStartedProcessId() const { return desktop_.LastStartedProcessId(); }

void TracingDesktop::WriteNotice(std::string_view line) { desktop_.WriteNotice(line); }

void TracingDesktop::Sleep(std::int32_t milliseconds) {
  if (!Watching()) return desktop_.Sleep(milliseconds);
  const int first_line = StepLine();
  RecordStepsBefore(first_line);
  // The clock is read after the earlier steps are recorded, so the time spent writing them is not
  // counted in waited_ms.
  const auto before = std::chrono::steady_clock::now();
  desktop_.Sleep(milliseconds);
  const auto waited = std::chrono::steady_clock::now() - before;
  TraceRecord record = Record("wait");
  record.Lines(first_line, first_line)
      .Number("asked_ms", milliseconds)
      .Milliseconds("waited_ms", std::chrono::duration_cast<std::chrono::microseconds>(waited).count());
  Write(record);
  recorded_up_to_ = first_line;
}

std::unique_ptr<ByteSource> TracingDesktop::OpenScriptFile(const std::string& name) {
  if (Watching()) {
    // The run names its folder before it opens the file there.
    std::string script = place_->folder;
    const std::string_view separators = desktop_.LaunchFolderRules().separators;
    if (!script.empty() && !separators.empty() && separators.find(script.back()) == std::string_view::npos) {
      script += separators.front();
    }
    script += name;
    // Written before the file is opened, so a script that cannot be opened still leaves a start
    // record.
    TraceRecord record = Record("start");
    record.Text("version", facts_.version)
        .Text("display", facts_.display)
        .Number("screen_width", facts_.screen_width)
        .Number("screen_height", facts_.screen_height)
        .Text("script", script);
    Write(record);
  }
  return desktop_.OpenScriptFile(name);
}

}  // namespace tunzo
