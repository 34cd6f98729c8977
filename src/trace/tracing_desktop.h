// The trace of an unattended run: a desktop that passes every call on to
// the real one and writes, as each step is done, one record of what it did
// (see trace_record.h for the line's form):
//
//   start  version, display, screen_width, screen_height, script
//   title  line, text
//   wait   line, asked_ms, waited_ms (measured around the system's wait)
//   launch line, command, folder (the current directory it starts in),
//          pid (where the system tells it) or failed (the reason)
//   click  lines, client, screen, then the window under the point: class,
//          title, pid, program (each only where known); refused=1 when the
//          system refused the input; picture, its file, with pictures
//   end    exit_code, and error and line after an error
//
// With pictures, each click's record also goes under its picture on the
// run's page in the pictures' folder.
//
// It changes nothing the run does: each call goes on unchanged and in the
// same order; it only asks the desktop one more thing, the window under a
// click's point, after the move and before the press.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <vector>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/run_modes.h"
#include "trace/click_pictures.h"
#include "trace/shots_folder.h"
#include "core/integer_text.h"
#include "platform.h"
#include "trace/trace_record.h"
#include "trace/trace_sink.h"

namespace tunzo {

class TracingDesktop : public Desktop, public RunObserver, private LineTap {
 public:
  // sink: where records go; null for pictures alone.
  TracingDesktop(Desktop& desktop, TraceSink* sink, RunFacts facts);

  // Takes a picture of each click into folder through pictures. The first
  // picture that cannot be written is reported once through warn, and no
  // more are taken.
  void TakePictures(ScreenPictures& pictures, ShotsFolder& folder, std::function<void(std::string_view)> warn);

  // RunObserver
  void RunStarting(const ScriptPlace& place, const FormWindow& window) override;
  LineTap* LineWatch() override { return this; }
  void RunEnded(int exit_code, const std::string& error) override;

  // Desktop: each call is passed on.
  bool SetCursorPos(ScreenPoint point) override;
  bool LeftButtonDown() override;
  bool LeftButtonUp() override;
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint> click_point) override;
  std::optional<WindowFacts> TopLevelWindowAt(ScreenPoint point) override;
  void ShowCursor(bool show) override;
  FolderRules LaunchFolderRules() const override;
  void SetCurrentDirectory(const std::string& folder) override;
  std::string CurrentDirectory() const override;
  std::optional<StartFailure> StartProgram(const std::string& command_line) override;
  std::optional<std::int64_t> LastStartedProcessId() const override;
  void WriteNotice(std::string_view line) override;
  void Sleep(std::int32_t milliseconds) override;
  std::unique_ptr<ByteSource> OpenScriptFile(const std::string& name) override;

 private:
  // A click between its move and its release.
  struct PendingClick {
    ScreenPoint screen;
    ClientPoint client;
    std::optional<WindowFacts> window;
    bool refused = false;
    std::string picture;  // its file's name, when one was written
  };
  // A line as the run read it: its text, cut after kKeptLineText bytes,
  // and its value for a wait's line.
  struct ReadLine {
    std::string text;
    PiecewiseIntegerText value;
  };

  // LineTap
  void Text(std::string_view piece) override;
  void DroppedCarriageReturn() override {}
  void CutByCtrlZ() override {}
  void Skipped(std::string_view) override {}
  void LineEnded(bool at_line_feed) override;

  bool Watching() const { return place_ != nullptr; }
  std::int64_t ElapsedMicroseconds() const;
  TraceRecord Record(std::string_view kind) const;
  void Write(const TraceRecord& record);
  // The first line of the step the run is at.
  int StepLine() const;
  // Records the steps before first_line that were done without a call
  // that records them (the title, a wait of no time, an empty launch).
  void RecordStepsBefore(int first_line);
  void RecordStepWithoutCall(const StepAtLine& step);
  void RecordClick(int first_line);
  // The picture of the screen around point, with the crosshair; its file's
  // name, empty when none was written.
  std::string TakePicture(ScreenPoint point, int first_line);

  Desktop& desktop_;
  TraceSink* sink_;
  const RunFacts facts_;
  std::chrono::steady_clock::time_point start_;
  const ScriptPlace* place_ = nullptr;
  const FormWindow* window_ = nullptr;
  int recorded_up_to_ = 0;  // the last line of the last step recorded
  int reading_line_ = 1;    // the line the tap is being handed
  std::map<int, ReadLine> lines_;
  std::optional<PendingClick> click_;
  ScreenPictures* pictures_ = nullptr;
  ShotsFolder* shots_ = nullptr;
  std::function<void(std::string_view)> warn_;
};

}  // namespace tunzo
