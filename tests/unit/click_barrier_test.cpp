// What a run does when no click can reach a program: the questions it asks
// the desktop, where it stops, and how the error reaches someone.
#include <gtest/gtest.h>

#include <string>

#include "app/run_modes.h"
#include "app/unattended_report.h"
#include "core/errors.h"
#include "fakes.h"
#include "ui/Unit1.h"

namespace tunzo {
namespace {

// Client origin (437, 187): the clicks go to screen (447,207), (432,203),
// (1437,2187) and (444,195).
const char* const kScript =
    "0\n"
    "title\n"
    "/opt/tools/app\n"
    "0\n"
    "10\n20\n"
    "4000\n"
    "-5\n16\n"
    "0\n"
    "second\n"
    "0\n"
    "1000\n2000\n"
    "0\n"
    "7\n8\n";

// The log of the whole run, each click's move before its press.
const CallLog kWholeRun = {
    "open TUNZO2.CFG",
    "chdir /opt/tools/", "start /opt/tools/app",
    "move 447,207", "down", "up",
    "sleep 4000",
    "move 432,203", "down", "up",
    "start second",
    "move 1437,2187", "down", "up",
    "move 444,195", "down", "up",
};

const std::vector<std::string> kQuestions{"-1,-1", "447,207", "432,203", "1437,2187", "444,195"};

// The log up to the n-th click's move (from 1), included; 0: only the opening.
CallLog UpToMoveOf(int click) {
  if (click == 0) return {kWholeRun.front()};
  int moves = 0;
  CallLog prefix;
  for (const std::string& entry : kWholeRun) {
    prefix.push_back(entry);
    if (entry.starts_with("move ") && ++moves == click) break;
  }
  return prefix;
}

class ClickBarrierRunTest : public ::testing::Test {
 protected:
  CallLog log;
  RecordingDesktop desktop{log};
  FakeWindow window{log};
  TForm1 form{desktop, window};
  ScriptPlace place;

  // Runs the script; the barrier that stopped it, or nothing when it ran through.
  std::optional<ClickBarrier> Run() {
    desktop.script = kScript;
    try {
      form.RunScript(nullptr, &place);
    } catch (const EDesktopUnreachable& error) {
      EXPECT_EQ(error.Message(), DesktopUnreachableMessage(error.Barrier()));
      return error.Barrier();
    }
    return std::nullopt;
  }
};

TEST_F(ClickBarrierRunTest, AsksOnceOpenAndBeforeEachPressAtTheClickPoint) {
  EXPECT_EQ(Run(), std::nullopt);
  EXPECT_EQ(log, kWholeRun);
  EXPECT_EQ(desktop.barrier_questions, kQuestions);
}

// Found before the first step nothing is launched or clicked; found before
// a click, what was done stays done and the click is not pressed.
TEST_F(ClickBarrierRunTest, ABarrierStopsTheRunWhereItIsFound) {
  const ClickBarrier kinds[] = {ClickBarrier::kLocked, ClickBarrier::kHidden, ClickBarrier::kOtherDesktop,
                                ClickBarrier::kDisconnected, ClickBarrier::kInputRefused};
  const int lines[] = {0, 5, 8, 13, 16};
  for (int question = 0; question < 5; ++question) {
    for (const ClickBarrier kind : kinds) {
      log.clear();
      desktop.barrier_questions.clear();
      desktop.barriers.assign(static_cast<std::size_t>(question), std::nullopt);
      desktop.barriers.push_back(kind);
      TForm1 fresh{desktop, window};
      desktop.script = kScript;
      try {
        fresh.RunScript(nullptr, &place);
        ADD_FAILURE() << "question " << question << " ran through";
      } catch (const EDesktopUnreachable& error) {
        EXPECT_EQ(error.Barrier(), kind);
      }
      EXPECT_EQ(log, UpToMoveOf(question)) << "question " << question;
      EXPECT_EQ(desktop.barrier_questions.size(), static_cast<std::size_t>(question + 1));
      EXPECT_EQ(place.line, lines[question]);
      EXPECT_FALSE(*desktop.script_open);
    }
  }
}

TEST_F(ClickBarrierRunTest, RefusedInputStopsTheRun) {
  const struct {
    const char* input;
    int nth;
    CallLog tail;  // what the log ends with
  } cases[] = {
      {"move", 1, {"start /opt/tools/app"}},
      {"down", 1, {"move 447,207"}},
      {"up", 1, {"move 447,207", "down"}},
      {"move", 3, {"start second"}},
      {"up", 4, {"move 444,195", "down"}},
  };
  for (const auto& c : cases) {
    log.clear();
    RecordingDesktop fresh_desktop{log};
    fresh_desktop.refused_inputs = {{c.input, c.nth}};
    TForm1 fresh{fresh_desktop, window};
    fresh_desktop.script = kScript;
    std::optional<ClickBarrier> barrier;
    try {
      fresh.RunScript();
    } catch (const EDesktopUnreachable& error) {
      barrier = error.Barrier();
    }
    EXPECT_EQ(barrier, ClickBarrier::kInputRefused) << c.input << c.nth;
    ASSERT_GE(log.size(), c.tail.size());
    EXPECT_EQ(CallLog(log.end() - static_cast<std::ptrdiff_t>(c.tail.size()), log.end()), c.tail) << c.input << c.nth;
  }
}

// No box ever: nobody can see one on such a desktop, whatever the scheduler
// asked. The printed copy names the file, the line and the click.
TEST(ClickBarrierReportTest, PrintedAndLoggedNeverABox) {
  const struct {
    std::size_t question;
    ClickBarrier barrier;
    const char* context;
    const char* done;  // the last action made
  } cases[] = {
      {0, ClickBarrier::kLocked,
       "tunzo: /srv/job/TUNZO2.CFG before line 1: The desktop is locked: clicks cannot reach any program.",
       "open TUNZO2.CFG"},
      {2, ClickBarrier::kLocked,
       "tunzo: /srv/job/TUNZO2.CFG line 8 (the second click): The desktop is locked: clicks cannot reach any "
       "program.",
       "move 432,203"},
      {4, ClickBarrier::kDisconnected,
       "tunzo: /srv/job/TUNZO2.CFG line 16 (the fourth click): The session is disconnected: clicks cannot reach "
       "any program.",
       "move 444,195"},
  };
  for (const auto& c : cases) {
    CallLog log;
    RecordingDesktop desktop{log};
    FakeShell shell{log};
    desktop.script = kScript;
    desktop.barriers.assign(c.question, std::nullopt);
    desktop.barriers.push_back(c.barrier);
    EXPECT_EQ(RunApplication(shell, desktop, {"/O"}), 1);
    const std::string box = "Exception EDesktopUnreachable in module TUNZO.EXE at 00001234.\r\n" +
                            DesktopUnreachableMessage(c.barrier) + "\r\n";
    ASSERT_GE(log.size(), 2u);
    // The event log keeps the line that says where, after the box's text.
    EXPECT_EQ(log.back(), "event log " + box + c.context + "\r\n");
    EXPECT_EQ(log.at(log.size() - 2), c.done);
    EXPECT_EQ(shell.standard_error, "Exception EDesktopUnreachable in module TUNZO.EXE at 00001234.\n" +
                                        DesktopUnreachableMessage(c.barrier) + "\n" + c.context + "\n");
  }
}

TEST(ClickBarrierReportTest, TheContextEscapesTheFolder) {
  ScriptPlace place{"/srv/j\x01" "b", true, 0};
  EXPECT_EQ(UnreachableDesktopContext(place, {"/"}, "M."), "tunzo: /srv/j\\x01b/TUNZO2.CFG before line 1: M.");
  // Windows: the folder's own separator, none added after a root.
  const ScriptPlace windows{"C:\\", true, 5};
  EXPECT_EQ(UnreachableDesktopContext(windows, {"\\/"}, "M."), "tunzo: C:\\TUNZO2.CFG line 5 (the first click): M.");
}

// The window mode shows the same text in its box and goes on.
TEST(ClickBarrierWindowTest, TheWindowShowsTheTextInItsBox) {
  CallLog log;
  RecordingDesktop desktop{log};
  FakeShell shell{log};
  shell.clicks = {"BitBtn3", "BitBtn3", "BitBtn2"};
  desktop.barriers = {ClickBarrier::kLocked};
  desktop.refused_inputs = {{"move", 3}};
  EXPECT_EQ(RunApplication(shell, desktop, {}), 0);
  const CallLog expected = {
      "create window Tunzo",
      "event loop Tunzo",
      "move 737,587",
      "box [Tunzo] The desktop is locked: clicks cannot reach any program.",
      "move 737,587", "down", "up", "hide cursor", "show cursor",
      "box [Tunzo] The system refused the pointer input: the click was not made.",
      "window closed",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(desktop.cursor_display_count, 0);
}

}  // namespace
}  // namespace tunzo
