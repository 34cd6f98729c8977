// The trace of an unattended run: an observer of the run that writes, as
// each step ends, one record of what the run says the step did (see
// trace_record.h for the line's form):
//
//   start  version, display, screen_width, screen_height, script
//   title  line, text
//   wait   line, asked_ms, waited_ms (measured around the system's wait)
//   launch line, command, folder (the current directory it starts in),
//          pid (where the system tells it) or failed (the reason)
//   click  lines, client, screen, then the window under the point: class,
//          title, pid, program (each only where known); refused=1 when the
//          system refused the input; with a window file, check (the window
//          check's verdict: match, other window, no window, window over
//          the desktop, elevated) and check_waited_ms, and for a click the
//          check refused, not_made=1; picture, its file, with pictures
//   end    exit_code, and error and line after an error
//
// With pictures, each click's record also goes under its picture on the
// run's page in the pictures' folder (see shots_folder.h).
//
// It changes nothing the run does; it only asks the desktop one more thing,
// the window under a click's point, right before the press.
#pragma once

#include <chrono>
#include <ctime>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/run_observer.h"
#include "platform.h"
#include "trace/click_pictures.h"
#include "trace/shots_folder.h"
#include "trace/trace_record.h"
#include "trace/trace_sink.h"

namespace tunzo {

class RunTrace : public RunObserver, private LineTap {
 public:
  // desktop: asked for the window under a click and the current directory.
  // sink: where records go; null for pictures alone.
  RunTrace(Desktop& desktop, TraceSink* sink, RunFacts facts);

  // Takes a picture of each click into folder through pictures. The first
  // picture that cannot be written is reported once through warn, and no
  // more are taken.
  void TakePictures(ScreenPictures& pictures, ShotsFolder& folder, std::function<void(std::string_view)> warn);

  // RunObserver
  void RunBegins(const ScriptPlace& place) override;
  LineTap* LineWatch() override { return this; }
  void BeforePress(const PressAt& press) override;
  void WindowChecked(const WindowCheckDone& check) override;
  void StepEnded(const StepDone& done) override;
  void RunEnded(const RunEnd& end) override;

 private:
  // What the trace learns of a click right before its press.
  struct PressSeen {
    std::optional<WindowFacts> window;
    std::string picture;  // its file's name, when one was written
    StepAt step;
    ClickPlace place;
  };

  // LineTap: the lines' texts, cut after a few hundred bytes.
  void Text(std::string_view piece) override;
  void DroppedCarriageReturn() override {}
  void CutByCtrlZ() override {}
  void Skipped(std::string_view) override {}
  void LineEnded(bool at_line_feed) override;

  std::int64_t ElapsedMicroseconds() const;
  TraceRecord Record(std::string_view kind) const;
  void Write(const TraceRecord& record);
  void RecordLaunch(TraceRecord& record, const StepDone& done);
  void RecordClick(TraceRecord& record, const ClickDone& click);
  // The picture of the screen around point, with the crosshair; its file's
  // name, empty when none was written.
  std::string TakePicture(ScreenPoint point, int first_line);

  Desktop& desktop_;
  TraceSink* sink_;
  const RunFacts facts_;
  std::chrono::steady_clock::time_point start_;
  const ScriptPlace* place_ = nullptr;
  int reading_line_ = 1;  // the line the tap is being handed
  // The text of each line read so far, by line number (index 0 unused): a
  // script has a few lines, and a vector costs the program no tree code.
  std::vector<std::string> lines_;
  std::string_view LineText(int line) const;
  std::optional<PressSeen> press_;
  std::optional<WindowCheckDone> checked_;  // the window check at the click being made
  ScreenPictures* pictures_ = nullptr;
  ShotsFolder* shots_ = nullptr;
  std::function<void(std::string_view)> warn_;
};

}  // namespace tunzo
