// What a scripted run tells those who watch it: the run's start and end,
// each step's beginning and end with what the step did, and the moment
// right before a click's press. The checker, the recorder, the trace and
// the lock check hang off this one interface; none of them works out again
// what the run decided (a wait of no time, an empty launch): they are told.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "automation/script_steps.h"
#include "core/geometry.h"
#include "core/script_reader.h"
#include "core/start_failure.h"
#include "core/window_guard.h"

namespace tunzo {

// A step of the run and the lines it reads.
struct StepAt {
  Step step = Step::kWait;
  int first_line = 0;  // 1-based
  int last_line = 0;   // the same as first_line but for a click
  std::string role;    // as a report names the step: "the second click"
};

// What a wait did: the delay the line asked for and the time the desktop's
// wait took, measured around it; zero when the delay (no time or less)
// waits not at all.
struct WaitDone {
  std::int32_t asked_ms = 0;
  bool waited = false;
  std::chrono::microseconds took{0};
};

// What a launch did.
struct LaunchDone {
  enum class Outcome {
    kNothingToStart,  // an empty command line, or one too long for any system
    kStarted,
    kCouldNotStart,
  };
  Outcome outcome = Outcome::kNothingToStart;
  // The command line as given to the system; empty with nothing to start.
  std::string command_line;
  // The current directory once the launch's folder was entered (or not).
  std::string folder;
  // The program as the run names it and why it could not start.
  std::optional<StartFailure> failure;
  // The started program's process, where the system tells it.
  std::optional<std::int64_t> process_id;
};

// Where a click goes: client pixels of the main window, and the screen
// pixels the move asked for (the system keeps the pointer on the screen).
struct ClickPlace {
  ClientPoint client;
  ScreenPoint screen;
};

// What a click did. refused: the system refused the move, the press or
// the release. released: the release was asked for (the press was made).
struct ClickDone {
  ClickPlace place;
  bool refused = false;
  bool released = false;
};

// The end of a step: what it did, or the error that ended it (then the
// step's action is incomplete or was never begun).
struct StepDone {
  StepAt at;
  std::optional<WaitDone> wait;
  std::optional<LaunchDone> launch;
  std::optional<ClickDone> click;
  // The error that ended the step; null when it ended well. An error that
  // is not a std::exception (a recording that was stopped) ends the step
  // with failed set and error null.
  const std::exception* error = nullptr;
  bool failed = false;
};

// A click about to be pressed: after the move, before the press.
struct PressAt {
  // The step of the script the click belongs to; nothing for a click made
  // by hand from the window.
  std::optional<StepAt> step;
  ClickPlace place;
  // False when no move was made before (the point is then the origin).
  bool moved = false;
};

// What the window check found at a click of the script, right before its
// press: the verdict and how long it waited (see window_guard.h).
struct WindowCheckDone {
  int line = 0;  // the click's first line
  WindowWait wait;
};

// The end of a run: after its last step, or after the error that stopped
// it and before the error is reported.
struct RunEnd {
  bool completed = false;
  const std::exception* error = nullptr;  // null for a foreign stop
};

// Watches a run; every call has a default that does nothing. Observers are
// called in a fixed order, the order they were added in, the lock check
// always first. All calls run on the run's thread.
class RunObserver {
 public:
  virtual ~RunObserver() = default;

  // Before the script file is opened. place follows the run to the line it
  // reads and outlives the run; its folder names where the file is looked
  // up (empty where the run was not asked to keep its place).
  virtual void RunBegins(const ScriptPlace& place) { (void)place; }
  // Sees every line as the run reads it; null for none.
  virtual LineTap* LineWatch() { return nullptr; }
  // Once the file is open, before the first step. May throw one of the
  // run's errors: the run then stops with no step made.
  virtual void BeforeFirstStep() {}
  // Before the step reads its first line.
  virtual void StepBegins(const StepAt& step) { (void)step; }
  // After the move and right before the press, at the point the click goes
  // to. An observer may wait here (through the desktop's Sleep, so that the
  // checker's and the tests' desktops see the waits) and may throw one of
  // the run's errors (EDesktopUnreachable, say): the run then stops with
  // nothing pressed. Later observers are not called after a throw.
  virtual void BeforePress(const PressAt& press) { (void)press; }
  // After the window check looked at a click's window, whether it let the
  // click through or is about to stop the run; called by the check on the
  // observer it was told to tell, before the step ends.
  virtual void WindowChecked(const WindowCheckDone& check) { (void)check; }
  // After the step's action, or after the error that ended it.
  virtual void StepEnded(const StepDone& done) { (void)done; }
  // After the last step, or after the error that stopped the run.
  virtual void RunEnded(const RunEnd& end) { (void)end; }
};

// Several observers as one, called in the order they were added.
class RunObservers : public RunObserver {
 public:
  RunObservers() = default;
  RunObservers(const RunObservers&) = delete;
  RunObservers& operator=(const RunObservers&) = delete;
  // observer outlives this list.
  void Add(RunObserver& observer) { observers_.push_back(&observer); }

  void RunBegins(const ScriptPlace& place) override;
  void BeforeFirstStep() override;
  void StepBegins(const StepAt& step) override;
  void BeforePress(const PressAt& press) override;
  void WindowChecked(const WindowCheckDone& check) override;
  void StepEnded(const StepDone& done) override;
  void RunEnded(const RunEnd& end) override;
  // Hands every line to each observer's own watch.
  LineTap* LineWatch() override { return &taps_; }

 private:
  class Taps : public LineTap {
   public:
    explicit Taps(const std::vector<RunObserver*>& observers) : observers_(observers) {}
    void Text(std::string_view piece) override;
    void DroppedCarriageReturn() override;
    void CutByCtrlZ() override;
    void Skipped(std::string_view piece) override;
    void LineEnded(bool at_line_feed) override;

   private:
    template <typename Call>
    void ForEach(Call call);
    const std::vector<RunObserver*>& observers_;
  };

  std::vector<RunObserver*> observers_;
  Taps taps_{observers_};
};

}  // namespace tunzo
