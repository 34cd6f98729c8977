// The guarded run's checks on a desktop of fakes: when a run is guarded at
// all, the screen before line 1, and the wait before each press.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/run_modes.h"
#include "automation/click_guard.h"
#include "core/errors.h"
#include "fakes.h"

namespace tunzo {
namespace {

const char* const kWindowFile =
    "Tunzo windows 1\n"
    "wait: 3 s\n"
    "screen: 1280 x 1024 at 96 dpi\n"
    "click 1: window\n  class: Gedit\n  program: /usr/bin/gedit\n  title: notes\n"
    "click 2: no window\nclick 3: window\nclick 4: window\n";

std::string WindowCheckMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const EWindowCheck& error) {
    return error.Message();
  }
  return "(no EWindowCheck)";
}

TEST(ClickGuard, OnOnlyWhereTheFileIsAndTheSwitchAllows) {
  CallLog log;
  RecordingDesktop desktop(log);
  EXPECT_EQ(ClickGuard::ForRun(desktop, std::nullopt), nullptr);  // no file: the run as it always was

  desktop.other_files["TUNZO2.WIN"] = kWindowFile;
  EXPECT_NE(ClickGuard::ForRun(desktop, std::nullopt), nullptr);
  EXPECT_NE(ClickGuard::ForRun(desktop, std::string("1")), nullptr);
  EXPECT_EQ(ClickGuard::ForRun(desktop, std::string("0")), nullptr);

  // A file there that cannot be used stops the run rather than run it blind.
  desktop.other_files["TUNZO2.WIN"] = "Tunzo windows 1\nwait: soon\n";
  EXPECT_EQ(WindowCheckMessage([&] { ClickGuard::ForRun(desktop, std::nullopt); }),
            "TUNZO2.WIN line 2: wait (seconds) must be a whole number from 0 to 86400, not \"soon\" (record the points "
            "again, or set TUNZO_GUARD=0 to click without the check)");
  desktop.open_errors["TUNZO2.WIN"] = 5;
  EXPECT_EQ(WindowCheckMessage([&] { ClickGuard::ForRun(desktop, std::nullopt); }),
            "TUNZO2.WIN cannot be read: File access denied");
  EXPECT_EQ(ClickGuard::ForRun(desktop, std::string("0")), nullptr);
}

TEST(ClickGuard, ScreenOfAnotherSizeOrScaleStopsTheRun) {
  CallLog log;
  RecordingDesktop desktop(log);
  desktop.other_files["TUNZO2.WIN"] = kWindowFile;
  const auto guard = ClickGuard::ForRun(desktop, std::nullopt);
  ASSERT_NE(guard, nullptr);
  guard->CheckScreen();  // a screen the system does not describe is not held against the run
  desktop.screen = ScreenFacts{1280, 1024, 96, {}};
  guard->CheckScreen();
  desktop.screen = ScreenFacts{1024, 768, 96, {}};
  EXPECT_NE(WindowCheckMessage([&] { guard->CheckScreen(); })
                .find("The screen is 1024 x 768 at 96 dpi, but the clicks were recorded on 1280 x 1024 at 96 dpi"),
            std::string::npos);
}

TEST(ClickGuard, APressWaitsForItsWindowThroughTheRunsOwnSleep) {
  CallLog log;
  RecordingDesktop desktop(log);
  desktop.other_files["TUNZO2.WIN"] = kWindowFile;
  const auto guard = ClickGuard::ForRun(desktop, std::nullopt);
  ASSERT_NE(guard, nullptr);

  // The editor comes up two seconds late: waited for, then it is the one.
  int slept = 0;
  desktop.on_sleep = [&] { slept += 100; };
  desktop.window_at = [&](ScreenPoint) -> std::optional<WindowFacts> {
    if (slept < 2000) return std::nullopt;
    return WindowFacts{"Gedit", "other title", 1, "/usr/bin/gedit", std::nullopt};
  };
  log.clear();
  EXPECT_EQ(guard->BeforePress(0, 5, {10, 20}, {445, 207}).waited_ms, 2000);
  EXPECT_EQ(log.size(), 20u);
  EXPECT_EQ(log.front(), "sleep 100");

  // The desktop was recorded at click 2, and the editor stands there: the
  // bound passes and the click is refused, naming the launch that failed.
  guard->LaunchFailed(3, StartFailure{"/usr/bin/gedit", "No such file or directory"});
  const std::string refused = WindowCheckMessage([&] { guard->BeforePress(1, 8, {-5, 16}, {432, 203}); });
  EXPECT_EQ(refused,
            "The click of line 8 (the second click) at client (-5, 16), screen (432, 203) was not made: the click was "
            "recorded on the desktop, and a window is there now. There: \"other title\" (class Gedit, program "
            "/usr/bin/gedit). Recorded: no window (the desktop). Waited 3.0 s. Line 3 could not start "
            "\"/usr/bin/gedit\": No such file or directory.");
}

}  // namespace
}  // namespace tunzo

namespace tunzo {
namespace {

// Client origin (437, 187): the clicks go to screen (447,207), (432,203),
// (1437,2187) and (444,195); the program of line 3 cannot start.
const char* const kGuardedScript = "0\ntitle\n/opt/app\n0\n10\n20\n0\n-5\n16\n0\n\n0\n1000\n2000\n0\n7\n8\n";
const char* const kEditorEverywhere =
    "Tunzo windows 1\nwait: 1 s\n"
    "click 1: window\nclass: Gedit\nclick 2: window\nclass: Gedit\nclick 3: window\nclass: Gedit\n"
    "click 4: window\nclass: Gedit\n";

struct GuardedRun {
  CallLog log;
  RecordingDesktop desktop{log};
  FakeShell shell{log};
  GuardedRun() {
    desktop.script = kGuardedScript;
    desktop.other_files["TUNZO2.WIN"] = kEditorEverywhere;
    desktop.refused_starts["/opt/app"] = "No such file or directory";
  }
  // The calls made from the n-th move on, up to the next move.
  CallLog FromMove(int n) const {
    CallLog calls;
    int moves = 0;
    for (const std::string& call : log) {
      if (call.starts_with("move ")) ++moves;
      if (moves == n) calls.push_back(call);
    }
    return calls;
  }
};

TEST(GuardedRunTest, AClickOnAnotherWindowIsNotMadeAndTheRunStops) {
  GuardedRun run;
  // The editor is under every point but the second, where the desktop is.
  run.desktop.window_at = [](ScreenPoint point) -> std::optional<WindowFacts> {
    if (point == ScreenPoint{432, 203}) return std::nullopt;
    return WindowFacts{"Gedit", "t", 1, "/usr/bin/gedit", std::nullopt};
  };
  EXPECT_EQ(RunApplication(run.shell, run.desktop, {"/O"}), 1);
  EXPECT_EQ(run.FromMove(1), (CallLog{"move 447,207", "down", "up"}));
  // The second click waits its second out in looks 100 ms apart, and is
  // not pressed; nothing after it happens.
  const CallLog second = run.FromMove(2);
  ASSERT_GE(second.size(), 11u);
  EXPECT_EQ(second.front(), "move 432,203");
  EXPECT_EQ(std::count(second.begin(), second.end(), "sleep 100"), 10);
  EXPECT_EQ(std::count(second.begin(), second.end(), "down"), 0);
  EXPECT_EQ(run.FromMove(3), CallLog{});
  EXPECT_NE(run.shell.standard_error.find(
                "Exception EWindowCheck in module TUNZO.EXE at 00001234.\nThe click of line 8 (the second click) at "
                "client (-5, 16), screen (432, 203) was not made: no window is there, and the recorded one did not "
                "come. There: no window (the desktop). Recorded: \"\" (class Gedit, program unknown). Waited 1.0 s. "
                "Line 3 could not start \"/opt/app\": No such file or directory.\n"),
            std::string::npos)
      << run.shell.standard_error;
}

TEST(GuardedRunTest, TheSwitchTheFileAndALockDuringTheWait) {
  const auto editor = [](ScreenPoint) -> std::optional<WindowFacts> {
    return WindowFacts{"Gedit", "t", 1, "/usr/bin/gedit", std::nullopt};
  };
  {  // Matching windows: the run as without the file, four clicks.
    GuardedRun run;
    run.desktop.window_at = editor;
    EXPECT_EQ(RunApplication(run.shell, run.desktop, {"/O"}), 0);
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "down"), 4);
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "sleep 100"), 0);
  }
  {  // TUNZO_GUARD=0: blind; the file is not even opened.
    GuardedRun run;
    run.shell.environment["TUNZO_GUARD"] = "0";
    EXPECT_EQ(RunApplication(run.shell, run.desktop, {"/O"}), 0);
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "down"), 4);
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "open TUNZO2.WIN"), 0);
  }
  {  // The window comes during the wait, and so does a lock: no click.
    GuardedRun run;
    int looks = 0;
    run.desktop.window_at = [&](ScreenPoint point) -> std::optional<WindowFacts> {
      return ++looks > 3 ? editor(point) : std::nullopt;
    };
    // Asked before line 1 and before the first press (nothing), then after the wait.
    run.desktop.barriers = {std::nullopt, std::nullopt, ClickBarrier::kLocked};
    EXPECT_EQ(RunApplication(run.shell, run.desktop, {"/O"}), 1);
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "down"), 0);
    EXPECT_EQ(run.desktop.barrier_questions, (std::vector<std::string>{"-1,-1", "447,207", "447,207"}));
  }
  {  // Windows: the recorded window runs with higher rights than the run's.
    GuardedRun run;
    run.desktop.window_rules = WindowRules{true, 0x2000};
    run.desktop.window_at = [](ScreenPoint) -> std::optional<WindowFacts> {
      return WindowFacts{"Gedit", "t", 1, "C:\\gedit.exe", 0x3000};
    };
    EXPECT_EQ(RunApplication(run.shell, run.desktop, {"/O"}), 1);
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "down"), 0);
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "sleep 100"), 0);  // waiting would not help
    EXPECT_NE(run.shell.standard_error.find("higher rights than Tunzo (as administrator)"), std::string::npos);
  }
  {  // The window's button performs the guarded run too; the error goes to its box.
    GuardedRun run;
    run.shell.clicks = {"BitBtn1"};
    EXPECT_EQ(RunApplication(run.shell, run.desktop, {}), 0);
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "down"), 0);
    EXPECT_NE(std::find_if(run.log.begin(), run.log.end(),
                           [](const std::string& call) {
                             return call.starts_with("box [Tunzo] The click of line 5 (the first click)");
                           }),
              run.log.end());
  }
}

}  // namespace
}  // namespace tunzo
