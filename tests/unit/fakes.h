// Recording fakes of the platform services, for unit tests of the portable
// logic. Every call is written to one shared log, in order.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/script_reader.h"
#include "platform.h"

namespace tunzo {

using CallLog = std::vector<std::string>;

// A file held in memory. It can fail a read at a given offset and tells
// whether it is still open.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string data, std::shared_ptr<bool> open_flag = nullptr)
      : data_(std::move(data)), open_(std::move(open_flag)) {
    if (open_) *open_ = true;
  }
  ~StringSource() override {
    if (open_) *open_ = false;
  }
  void FailAt(std::size_t offset, int code) { fail_offset_ = offset, fail_code_ = code; }
  std::size_t BytesRead() const { return position_; }

  std::size_t Read(std::span<char> buffer) override {
    if (fail_offset_ && position_ >= *fail_offset_) RaiseInOutError(fail_code_);
    std::size_t count = std::min(buffer.size(), data_.size() - position_);
    if (fail_offset_) count = std::min(count, *fail_offset_ - position_);
    std::memcpy(buffer.data(), data_.data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::string data_;
  std::shared_ptr<bool> open_;
  std::size_t position_ = 0;
  std::optional<std::size_t> fail_offset_;
  int fail_code_ = 0;
};

class RecordingDesktop : public Desktop {
 public:
  explicit RecordingDesktop(CallLog& log) : log_(log) {}

  // The script file's content; no file gives "file not found".
  std::optional<std::string> script;
  std::optional<std::size_t> fail_read_at;
  std::shared_ptr<bool> script_open = std::make_shared<bool>(false);
  int cursor_display_count = 0;
  std::function<void()> on_sleep;  // what happens meanwhile on the desktop
  // Command lines that cannot start, with the reason the system gives.
  std::map<std::string, std::string> refused_starts;

  // The desktop's answer to each barrier question, in order (past the end:
  // nothing), and the click points it was asked at (-1,-1: no point).
  std::vector<std::optional<ClickBarrier>> barriers;
  std::vector<std::string> barrier_questions;
  // Inputs the system refuses: "move", "down" or "up" (the n-th of each, from 1; 0: every one).
  std::map<std::string, int> refused_inputs;

  bool SetCursorPos(ScreenPoint p) override {
    if (Refused("move")) return false;
    Log("move " + std::to_string(p.x) + "," + std::to_string(p.y));
    return true;
  }
  bool LeftButtonDown() override {
    if (Refused("down")) return false;
    Log("down");
    return true;
  }
  bool LeftButtonUp() override {
    if (Refused("up")) return false;
    Log("up");
    return true;
  }
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint> point) override {
    barrier_questions.push_back(point ? std::to_string(point->x) + "," + std::to_string(point->y) : "-1,-1");
    const std::size_t asked = barrier_questions.size() - 1;
    return asked < barriers.size() ? barriers[asked] : std::nullopt;
  }
  // The window under each point (none: the desktop everywhere) and the screen.
  std::function<std::optional<WindowFacts>(ScreenPoint)> window_at;
  std::optional<ScreenFacts> screen;
  std::optional<WindowFacts> TopLevelWindowAt(ScreenPoint point) override {
    return window_at ? window_at(point) : std::nullopt;
  }
  std::optional<ScreenFacts> Screen() const override { return screen; }
  WindowRules window_rules;
  WindowRules WindowMatchRules() const override { return window_rules; }
  void ShowCursor(bool show) override {
    cursor_display_count += show ? 1 : -1;
    Log(show ? "show cursor" : "hide cursor");
  }
  FolderRules folder_rules{"/"};
  FolderRules LaunchFolderRules() const override { return folder_rules; }
  void SetCurrentDirectory(const std::string& folder) override {
    Log("chdir " + folder);
    current_directory = folder;
  }
  std::string CurrentDirectory() const override { return current_directory; }
  std::string current_directory = "/srv/job";
  std::optional<StartFailure> StartProgram(const std::string& line) override {
    Log("start " + line);
    const auto refused = refused_starts.find(line);
    if (refused == refused_starts.end()) return std::nullopt;
    return StartFailure{line, refused->second};
  }
  void WriteNotice(std::string_view line) override { Log("notice " + std::string(line)); }
  void Sleep(std::int32_t ms) override {
    Log("sleep " + std::to_string(ms));
    if (on_sleep) on_sleep();
  }
  // Files other than the script, by name; an error code makes them fail to open.
  std::map<std::string, std::string> other_files;
  std::map<std::string, int> open_errors;
  std::unique_ptr<ByteSource> OpenScriptFile(const std::string& name) override {
    Log("open " + name);
    if (const auto error = open_errors.find(name); error != open_errors.end()) RaiseInOutError(error->second);
    if (name != "TUNZO2.CFG") {
      const auto file = other_files.find(name);
      if (file == other_files.end()) RaiseInOutError(2);
      return std::make_unique<StringSource>(file->second);
    }
    if (!script) RaiseInOutError(2);
    auto source = std::make_unique<StringSource>(*script, script_open);
    if (fail_read_at) source->FailAt(*fail_read_at, 5);
    return source;
  }

 private:
  void Log(std::string entry) { log_.push_back(std::move(entry)); }
  bool Refused(const std::string& input) {
    const int count = ++input_counts_[input];
    const auto refused = refused_inputs.find(input);
    return refused != refused_inputs.end() && (refused->second == 0 || refused->second == count);
  }
  CallLog& log_;
  std::map<std::string, int> input_counts_;
};

// A main window whose client area stands at origin, with edit field texts.
class FakeWindow : public FormWindow {
 public:
  explicit FakeWindow(CallLog& log) : log_(log) {}
  ScreenPoint origin{437, 187};
  std::map<std::string, std::string, std::less<>> texts{{"Edit1", "300"}, {"Edit2", "400"}};

  ScreenPoint ClientOrigin() const override { return origin; }
  void Hide() override { log_.push_back("hide window"); }
  std::string ControlText(std::string_view control) const override { return texts.find(control)->second; }
  void SetControlText(std::string_view control, const std::string& text) override {
    texts.find(control)->second = text;
  }

 private:
  CallLog& log_;
};

}  // namespace tunzo

namespace tunzo {

// An application object that records what it shows. Its event loop performs
// the clicks queued in `clicks`, then ends as if the user closed the window.
class FakeShell : public Shell {
 public:
  explicit FakeShell(CallLog& log) : log_(log) {}
  std::vector<std::string> clicks;
  FakeWindow* window = nullptr;  // the one CreateMainWindow made
  bool desktop_visible = true;
  std::map<std::string, std::string, std::less<>> environment;
  std::string standard_error;  // everything written there, in order

  std::unique_ptr<FormWindow> CreateMainWindow(const FormLayout& layout) override {
    log_.push_back("create window " + std::string(layout.caption));
    auto created = std::make_unique<FakeWindow>(log_);
    window = created.get();
    return created;
  }
  void RunEventLoop(FormWindow&, const std::string& title, const ClickHandler& on_click) override {
    log_.push_back("event loop " + title);
    for (const std::string& control : clicks) on_click(control);
    log_.push_back("window closed");
  }
  void ShowUnattendedErrorBox(const std::string& text) override { log_.push_back("unattended box " + text); }
  bool DesktopVisible() const override { return desktop_visible; }
  void LogUnattendedReport(const std::string& text) override { log_.push_back("event log " + text); }
  void WriteStandardError(std::string_view text) override { standard_error.append(text); }
  std::string_view PrintedLineEnd() const override { return "\n"; }
  std::optional<std::string> EnvironmentVariable(const char* name) const override {
    const auto found = environment.find(std::string_view(name));
    if (found == environment.end()) return std::nullopt;
    return found->second;
  }
  void ShowInteractiveErrorBox(FormWindow&, const std::string& title, const std::string& text) override {
    log_.push_back("box [" + title + "] " + text);
  }
  std::string ProgramFileName() const override { return "TUNZO.EXE"; }
  TextRules FileNameTextRules() const override { return {}; }
  std::uintptr_t ModuleOffset(const void*) const override { return 0x1234; }

 private:
  CallLog& log_;
};

}  // namespace tunzo
