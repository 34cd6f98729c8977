// The guarded run's checks on a desktop of fakes: when a run is guarded at
// all, the screen before line 1, and the wait before each press.
#include <gtest/gtest.h>

#include <string>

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
