/*
 * Checks how the arguments choose between the unattended run of the script and the interactive
 * window, and what each of them does. The fixture's shell and desktop write into one log, so a
 * test can check the order of calls across both. The choice itself is tested apart from them, on
 * bare argument lists.
 */
#include "app/run_modes.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace tunzo {
namespace {

class RunModesTest : public ::testing::Test {
 protected:
  // Declared first because desktop and shell are built from it.
  CallLog log;
  RecordingDesktop desktop{log};
  FakeShell shell{log};
};

TEST_F(RunModesTest, UnattendedRunPerformsTheScriptWithTheWindowHidden) {
  desktop.script = "0\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n";
  EXPECT_EQ(RunApplication(shell, desktop, {"/O", "ignored"}), 0);
  EXPECT_EQ(log.front(), "create window Tunzo");
  EXPECT_EQ(log.at(1), "hide window");
  EXPECT_EQ(std::count(log.begin(), log.end(), "down"), 4);
  // With no event loop entered, the run cannot wait for a person; the four presses above come from
  // the script alone.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.starts_with("event loop"); }), 0);
}

TEST_F(RunModesTest, UnattendedErrorIsReportedAndExitsWithOne) {
  // No script is set, so opening it fails; the error ends the run with 1 before any press.
  EXPECT_EQ(RunApplication(shell, desktop, {"/O"}), 1);
  EXPECT_EQ(log.back(),
            "unattended box Exception EInOutError in module TUNZO.EXE at 00001234.\r\nFile not found.\r\n");
  EXPECT_EQ(std::count(log.begin(), log.end(), "down"), 0);
}

TEST_F(RunModesTest, InteractiveModeReportsAndGoesOn) {
  // The lower-case /o below does not ask for the unattended run, so the same missing file gives a
  // box, the window stays open for the next click, and the exit code is 0.
  shell.clicks = {"Button2", "BitBtn1", "BitBtn2"};  // the script file is missing
  EXPECT_EQ(RunApplication(shell, desktop, {"/o"}), 0);
  const CallLog expected = {
      "create window Tunzo",
      "event loop Tunzo",  // the title: "TUNZO.EXE" up to its ".", then lower case
      "move 747,587", "hide cursor", "show cursor",
      "open TUNZO2.CFG",
      "box [Tunzo] File not found.",
      "move 747,587", "hide cursor", "show cursor",
      "window closed",
  };
  EXPECT_EQ(log, expected);
}

// Only the first argument decides, byte for byte; the requests for usage and
// version never take the unattended run's place, nor it theirs.
TEST(RunModeChoiceTest, FirstArgumentAlone) {
  using enum InformationRequest;
  const struct {
    std::vector<std::string> arguments;
    bool unattended;
    InformationRequest request;
  } cases[] = {
      {{}, false, kNone},
      {{"/O"}, true, kNone},
      {{"/O", "--help"}, true, kNone},
      {{"--help"}, false, kUsage},
      {{"--help", "/O"}, false, kUsage},
      {{"--version"}, false, kVersion},
      {{"--version", "--help"}, false, kVersion},
      {{"x", "--help"}, false, kNone},
      {{"-h"}, false, kNone},
      {{"-help"}, false, kNone},
      {{"--HELP"}, false, kNone},
      {{"--help="}, false, kNone},
      {{"--help "}, false, kNone},
      {{"-V"}, false, kNone},
      {{"--versio"}, false, kNone},
      {{""}, false, kNone},
  };
  for (const auto& c : cases) {
    const std::string shown = ::testing::PrintToString(c.arguments);
    // Both functions are asked about each row, which shows that no argument list is claimed by
    // both.
    EXPECT_EQ(IsUnattendedRun(c.arguments), c.unattended) << shown;
    EXPECT_EQ(RequestedInformation(c.arguments), c.request) << shown;
  }
}

}  // namespace
}  // namespace tunzo
