// What the run tells its observers: each step's beginning and end with what
// it did, the moment before each press, and that an observer there may wait
// through the desktop or stop the run with nothing pressed.
#include <gtest/gtest.h>

#include <string>

#include "automation/automation.h"
#include "core/errors.h"
#include "fakes.h"

namespace tunzo {
namespace {

// Writes what it is told into the shared log, between the desktop's calls.
class LoggingObserver : public RunObserver {
 public:
  explicit LoggingObserver(CallLog& log) : log_(log) {}
  // Lets a test act at the moment before a press; left empty, the observer just logs.
  std::function<void(const PressAt&)> on_press;

  void BeforeFirstStep() override { log_.push_back("first step"); }
  void StepBegins(const StepAt& step) override { log_.push_back("begin " + step.role); }
  void BeforePress(const PressAt& press) override {
    // A click made outside the script has no step, so the pointer must be tested before its role
    // is read.
    log_.push_back("press " + (press.step ? press.step->role : std::string("by hand")) + " at " +
                   std::to_string(press.place.client.x) + "," + std::to_string(press.place.client.y));
    // Called after the line is logged, so the log keeps the press even when on_press throws.
    if (on_press) on_press(press);
  }
  void StepEnded(const StepDone& done) override {
    // Wait, launch and click are present only for a step of that kind; a window title has none of
    // them and logs just its line number.
    std::string what = "end line " + std::to_string(done.at.first_line);
    if (done.wait) what += done.wait->waited ? " waited" : " no wait";
    if (done.launch) {
      // Indexed by the value of the outcome, so the texts must stay in the order of the enum.
      const char* outcomes[] = {" nothing to start", " started", " could not start"};
      what += outcomes[static_cast<int>(done.launch->outcome)];
      what += " in " + done.launch->folder;
    }
    if (done.click) what += done.click->released ? " clicked" : " not clicked";
    if (done.error != nullptr) what += std::string(" error ") + done.error->what();
    log_.push_back(what);
  }
  void RunEnded(const RunEnd& end) override { log_.push_back(end.completed ? "run done" : "run stopped"); }

 private:
  CallLog& log_;
};

class RunObserverTest : public ::testing::Test {
 protected:
  CallLog log;
  RecordingDesktop desktop{log};
  FakeWindow window{log};
  Automation run{desktop, window};
  LoggingObserver observer{log};
  void SetUp() override {
    // Client (1, 2) thus becomes screen (101, 202), which tells the two kinds of coordinates apart
    // in the log.
    window.origin = {100, 200};
    run.Observe(observer);
  }
};

TEST_F(RunObserverTest, EachStepIsToldWhatItDidInOrderWithTheDesktopsCalls) {
  desktop.refused_starts["missing"] = "No such file or directory";
  desktop.script = "5\ntitle\n/opt/a\n0\n1\n2\n0\n3\n4\n0\nmissing\n0\n5\n6\n-1\n7\n8\n";
  run.RunScript();
  const CallLog expected = {
      "open TUNZO2.CFG",  "first step",
      "begin the first delay", "sleep 5", "end line 1 waited",
      "begin the window title", "end line 2",
      "begin the first program", "chdir /opt/", "start /opt/a", "end line 3 started in /opt/",
      "begin the second delay", "end line 4 no wait",
      "begin the first click", "move 101,202", "press the first click at 1,2", "down", "up", "end line 5 clicked",
  };
  // Guards the next line, which would otherwise step past the end of a shorter log.
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(CallLog(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  // The folder is still /opt/, entered for the first program, since this one names no folder.
  EXPECT_NE(std::find(log.begin(), log.end(), "end line 11 could not start in /opt/"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "end line 15 no wait"), log.end());
  EXPECT_EQ(log.back(), "run done");
}

TEST_F(RunObserverTest, AnObserverBeforeThePressMayWaitThroughTheDesktopOrStopTheRunWithNothingPressed) {
  desktop.script = "0\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n";
  int presses = 0;
  // The first press sleeps and returns; the second raises an error, so its click must end without
  // a press.
  observer.on_press = [&](const PressAt& press) {
    if (++presses == 1) return desktop.Sleep(250);  // the first waits, then goes on
    EXPECT_EQ(press.place.screen, (ScreenPoint{103, 204}));
    RaiseDesktopUnreachable(ClickBarrier::kLocked);
  };
  EXPECT_THROW(run.RunScript(), EDesktopUnreachable);
  const CallLog tail = {"move 103,204", "press the second click at 3,4", "end line 8 not clicked error "};
  const auto at = std::find(log.begin(), log.end(), "move 103,204");
  ASSERT_NE(at, log.end());
  EXPECT_EQ(std::string(*(at + 1)), tail[1]);
  // Compared by its beginning only, because the error's own text follows.
  EXPECT_TRUE((at + 2)->starts_with(tail[2])) << *(at + 2);
  EXPECT_EQ(*(at + 3), "run stopped");
  EXPECT_EQ(std::count(log.begin(), log.end(), "down"), 1);
  // The sleep stands directly before the first press of the button, so the observer's wait falls
  // between the move and the click.
  EXPECT_EQ(std::find(log.begin(), log.end(), "sleep 250") + 1, std::find(log.begin(), log.end(), "down"));
}

TEST_F(RunObserverTest, TheLockCheckComesFirstAndAClickByHandIsSeenWithoutAStep) {
  desktop.barriers = {ClickBarrier::kLocked};
  run.MoveCursor(7, 8);
  EXPECT_THROW(run.LeftClick(), EDesktopUnreachable);
  EXPECT_EQ(log, (CallLog{"move 107,208"}));  // asked, and stopped before the observer
  // The lock is asked about at the cursor's screen place, 7 + 100 and 8 + 200, and the question is
  // kept outside the log.
  EXPECT_EQ(desktop.barrier_questions, (std::vector<std::string>{"107,208"}));
  desktop.barriers.clear();
  // The cursor has not moved since, so the second try clicks at the same place without another
  // move.
  run.LeftClick();
  EXPECT_EQ(log, (CallLog{"move 107,208", "press by hand at 7,8", "down", "up"}));
}

}  // namespace
}  // namespace tunzo
