#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_stage.h"
#include "fakes.h"
#include "ui/Unit1.h"

namespace tunzo {
namespace {

// The client origin of the fake window is (437, 187): client (10, 20) is
// screen (447, 207).
const char* const kFullScript =
    "100\r\n"
    "Some window\r\n"
    "/opt/tools/app --flag\r\n"
    "200\r\n"
    "10\r\n20\r\n"
    "300\r\n"
    "-5\r\n$10\r\n"
    "400\r\n"
    "second\r\n"
    "0\r\n"
    "1000\r\n2000\r\n"
    "-1\r\n"
    "2147483647\r\n2147483647\r\n"
    "line 18 is never read\r\n";

const CallLog kFullRun = {
    "open TUNZO2.CFG",
    "sleep 100",
    "chdir /opt/tools/",
    "start /opt/tools/app --flag",
    "sleep 200",
    "move 447,207", "down", "up",
    "sleep 300",
    "move 432,203", "down", "up",
    "sleep 400",
    "start second",  // no folder in the line: the directory stays
    // line 12 is a delay of 0: no wait at all
    "move 1437,2187", "down", "up",
    // line 15 is -1: a negative delay does not wait
    "move -2147483212,-2147483462", "down", "up",  // the sums wrap around
};

class RunScriptTest : public ::testing::Test {
 protected:
  CallLog log;
  RecordingDesktop desktop{log};
  FakeWindow window{log};
  TForm1 form{desktop, window};

  // Runs the script and returns the error's message, or "" when none.
  std::string Run(const std::string& script) {
    desktop.script = script;
    try {
      form.RunScript();
    } catch (const Exception& error) {
      return error.Message();
    }
    return "";
  }
};

TEST_F(RunScriptTest, PerformsEveryStepInOrder) {
  EXPECT_EQ(Run(kFullScript), "");
  EXPECT_EQ(log, kFullRun);
  EXPECT_FALSE(*desktop.script_open);
}

// A report written when the display goes away names the step the run was at.
TEST_F(RunScriptTest, KeepsTheStageItIsAt) {
  SetStage("while the window was shown");
  std::vector<std::string> stages;
  desktop.on_sleep = [&] { stages.push_back(CurrentStage()); };
  EXPECT_EQ(Run(kFullScript), "");
  EXPECT_EQ(stages, (std::vector<std::string>{"at line 1 of TUNZO2.CFG (a wait)", "at line 4 of TUNZO2.CFG (a wait)",
                                              "at line 7 of TUNZO2.CFG (a wait)", "at line 10 of TUNZO2.CFG (a wait)"}));
  EXPECT_EQ(CurrentStage(), "while the window was shown");
  EXPECT_EQ(ScriptStepStage("TUNZO2.CFG", 16, 17, "a click"), "at lines 16 and 17 of TUNZO2.CFG (a click)");
}

// A launch that cannot start is passed over, the run goes on, and one line
// names the script line, the program and the system's reason.
TEST_F(RunScriptTest, ALaunchThatCannotStartIsSaidAndPassedOver) {
  desktop.refused_starts["/opt/tools/app --flag"] = "No such file or directory";
  desktop.refused_starts["second"] = "Exec\x1B words";
  EXPECT_EQ(Run(kFullScript), "");
  CallLog expected = kFullRun;
  expected.insert(expected.begin() + 4, "notice tunzo: line 3: could not start \"/opt/tools/app --flag\": No such file "
                                        "or directory");
  expected.insert(expected.begin() + 15, "notice tunzo: line 11: could not start \"second\": Exec\\x1B words");
  EXPECT_EQ(log, expected);
}

TEST_F(RunScriptTest, SixteenLinesRunUpToTheMissingY) {
  std::string script = kFullScript;
  script.resize(script.find("2147483647\r\n2147483647"));
  script += "7\r\n";  // line 16 only
  EXPECT_EQ(Run(script), "'' is not a valid integer value");
  CallLog expected(kFullRun.begin(), kFullRun.end() - 3);
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(*desktop.script_open);
}

TEST_F(RunScriptTest, YIsConvertedBeforeX) {
  EXPECT_EQ(Run("0\n\n\n0\nbadX\nbadY\n"), "'badY' is not a valid integer value");
  EXPECT_EQ(Run("0\n\n\n0\nbadX\n1\n"), "'badX' is not a valid integer value");
}

TEST_F(RunScriptTest, ErrorsStopAtTheirStepAndLeaveEarlierStepsDone) {
  const struct {
    const char* script;
    const char* message;
    CallLog calls;
  } cases[] = {
      {"", "'' is not a valid integer value", {"open TUNZO2.CFG"}},
      {"500 \n", "'500 ' is not a valid integer value", {"open TUNZO2.CFG"}},
      {" 500\n\x1A", "'' is not a valid integer value",
       {"open TUNZO2.CFG", "sleep 500"}},  // blank before is fine; line 3 empty starts nothing
      {"$1F4\x1Ajunk\nTitle\n/a/b\nx\n", "'x' is not a valid integer value",
       {"open TUNZO2.CFG", "sleep 500", "chdir /a/", "start /a/b"}},
      {"1\r2\r3\r", "'' is not a valid integer value", {"open TUNZO2.CFG", "sleep 123"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    log.clear();
    EXPECT_EQ(Run(c.script), c.message);
    EXPECT_EQ(log, c.calls);
    EXPECT_FALSE(*desktop.script_open);
  }
}

// Lines of any length pass through in bounded memory: numbers are parsed as
// they are read, a title is passed over, and a command line longer than any
// system starts starts nothing, though its folder is entered.
TEST_F(RunScriptTest, HugeLinesRunAsTheirTextSays) {
  const std::string huge_blanks(9 << 20, ' ');
  const std::string script = huge_blanks + "500\n" +         // line 1: blanks, then 500
                             huge_blanks + "title\n" +       // line 2
                             "/tmp/" + huge_blanks + "x\n" +  // line 3: over-long command line
                             "0\n" + huge_blanks + "7\n";    // lines 4, 5
  EXPECT_EQ(Run(script), "'' is not a valid integer value");  // line 6 is missing
  EXPECT_EQ(log, (CallLog{"open TUNZO2.CFG", "sleep 500", "chdir /tmp/"}));
}

TEST_F(RunScriptTest, MissingFileStopsBeforeAnyStep) {
  try {
    form.RunScript();
    FAIL() << "no error";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Message(), "File not found");
    EXPECT_EQ(error.Code(), 2);
  }
  EXPECT_EQ(log, CallLog{"open TUNZO2.CFG"});
}

TEST_F(RunScriptTest, ReadFailureRaisesAtThatReadAndClosesTheFile) {
  desktop.fail_read_at = 4;  // inside line 2
  EXPECT_EQ(Run("10\nTitle\n"), "File access denied");
  EXPECT_EQ(log, (CallLog{"open TUNZO2.CFG", "sleep 10"}));
  EXPECT_FALSE(*desktop.script_open);
}

TEST_F(RunScriptTest, PointsFollowTheWindowAtTheMomentOfEachMove) {
  desktop.on_sleep = [this] { window.origin = {-10, 5}; };  // dragged during the wait
  EXPECT_EQ(Run("0\n\n\n0\n1\n2\n50\n1\n2\n"), "'' is not a valid integer value");
  EXPECT_EQ(log, (CallLog{"open TUNZO2.CFG", "move 438,189", "down", "up",  //
                          "sleep 50", "move -9,7", "down", "up"}));
}

}  // namespace
}  // namespace tunzo
