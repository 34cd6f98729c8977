// The check before a click, with no display: which window counts as the
// recorded one, how long a click waits for it, when the screen is another,
// and what the report of a refused click says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/window_guard.h"

namespace tunzo {
namespace {

const RecordedWindow kEditor{false, "Gedit", "/usr/bin/gedit", "notes.txt - gedit"};
const RecordedWindow kDesktop{true, "", "", ""};

WindowFacts Facts(std::string class_name, std::string program, std::string title = "any title",
                  std::optional<std::uint32_t> integrity = std::nullopt) {
  return WindowFacts{std::move(class_name), std::move(title), 100, std::move(program), integrity};
}

TEST(WindowGuard, VerdictTable) {
  const WindowRules linux_rules;
  const WindowRules windows_rules{true, 0x2000};
  struct Case {
    const char* name;
    RecordedWindow recorded;
    std::optional<WindowFacts> now;
    WindowRules rules;
    WindowVerdict verdict;
  } cases[] = {
      {"match, title changed", kEditor, Facts("Gedit", "/usr/bin/gedit", "other.txt"), linux_rules,
       WindowVerdict::kMatch},
      {"other class", kEditor, Facts("XTerm", "/usr/bin/gedit"), linux_rules, WindowVerdict::kOtherWindow},
      {"other program", kEditor, Facts("Gedit", "/opt/gedit"), linux_rules, WindowVerdict::kOtherWindow},
      {"program unknown now", kEditor, Facts("Gedit", ""), linux_rules, WindowVerdict::kOtherWindow},
      {"program case counts on Linux", kEditor, Facts("Gedit", "/USR/bin/gedit"), linux_rules,
       WindowVerdict::kOtherWindow},
      {"program case does not on Windows", {false, "Notepad", "C:\\Windows\\notepad.exe", ""},
       Facts("Notepad", "c:\\windows\\NOTEPAD.EXE"), windows_rules, WindowVerdict::kMatch},
      {"class case counts everywhere", {false, "Notepad", "", ""}, Facts("notepad", ""), windows_rules,
       WindowVerdict::kOtherWindow},
      {"no window", kEditor, std::nullopt, linux_rules, WindowVerdict::kNoWindow},
      {"desktop recorded, desktop there", kDesktop, std::nullopt, linux_rules, WindowVerdict::kMatch},
      {"desktop recorded, window there", kDesktop, Facts("Gedit", "/usr/bin/gedit"), linux_rules,
       WindowVerdict::kOverDesktop},
      {"class unrecorded: program decides", {false, "", "/usr/bin/gedit", ""}, Facts("Whatever", "/usr/bin/gedit"),
       linux_rules, WindowVerdict::kMatch},
      {"elevated recorded window", {false, "Notepad", "", ""}, Facts("Notepad", "", "t", 0x3000), windows_rules,
       WindowVerdict::kElevated},
      {"elevated over the desktop", kDesktop, Facts("Notepad", "", "t", 0x3000), windows_rules,
       WindowVerdict::kElevated},
      {"same level", {false, "Notepad", "", ""}, Facts("Notepad", "", "t", 0x2000), windows_rules,
       WindowVerdict::kMatch},
      {"own level unknown (Wine)", {false, "Notepad", "", ""}, Facts("Notepad", "", "t", 0x3000), linux_rules,
       WindowVerdict::kMatch},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgeWindow(c.recorded, c.now, c.rules), c.verdict) << c.name;
  }
}

// A window under the point that changes after a number of looks.
struct Scene {
  explicit Scene(std::vector<std::optional<WindowFacts>> given) : looks(std::move(given)) {}
  std::vector<std::optional<WindowFacts>> looks;  // the last one stays
  std::size_t looked = 0;
  std::vector<std::int32_t> sleeps;

  WindowWait Await(const RecordedWindow& recorded, std::int32_t bound_ms, const WindowRules& rules = {}) {
    return AwaitRecordedWindow(
        recorded, [this] { return looks[std::min(looked++, looks.size() - 1)]; },
        [this](std::int32_t ms) { sleeps.push_back(ms); }, bound_ms, rules);
  }
};

TEST(WindowGuard, WaitsForALateWindowWithinTheBound) {
  Scene late({std::nullopt, std::nullopt, Facts("XTerm", "/usr/bin/xterm"), Facts("Gedit", "/usr/bin/gedit")});
  const WindowWait found = late.Await(kEditor, 30000);
  EXPECT_EQ(found.verdict, WindowVerdict::kMatch);
  EXPECT_EQ(found.waited_ms, 300);
  EXPECT_EQ(late.sleeps, (std::vector<std::int32_t>{100, 100, 100}));
  EXPECT_EQ(found.seen->class_name, "Gedit");

  Scene at_once({Facts("Gedit", "/usr/bin/gedit")});
  EXPECT_EQ(at_once.Await(kEditor, 30000).waited_ms, 0);
  EXPECT_TRUE(at_once.sleeps.empty());
}

TEST(WindowGuard, GivesUpAfterTheBoundWithWhatWasThere) {
  Scene never({Facts("XTerm", "/usr/bin/xterm")});
  const WindowWait gave_up = never.Await(kEditor, 250);
  EXPECT_EQ(gave_up.verdict, WindowVerdict::kOtherWindow);
  EXPECT_EQ(gave_up.waited_ms, 250);
  EXPECT_EQ(never.sleeps, (std::vector<std::int32_t>{100, 100, 50}));
  EXPECT_EQ(never.looked, 4u);  // one look after the last sleep
  EXPECT_EQ(gave_up.seen->class_name, "XTerm");

  Scene no_wait({std::nullopt});
  EXPECT_EQ(no_wait.Await(kEditor, 0).verdict, WindowVerdict::kNoWindow);
  EXPECT_EQ(no_wait.looked, 1u);

  Scene elevated({Facts("Gedit", "/usr/bin/gedit", "t", 0x3000)});
  EXPECT_EQ(elevated.Await(kEditor, 30000, {false, 0x2000}).verdict, WindowVerdict::kElevated);
  EXPECT_TRUE(elevated.sleeps.empty());
}

TEST(WindowGuard, ScreenChange) {
  const ScreenFacts recorded{1280, 1024, 96, {}};
  EXPECT_FALSE(ScreenChangeMessage(recorded, recorded));
  const std::optional<std::string> smaller = ScreenChangeMessage(recorded, {1024, 768, 96, {}});
  ASSERT_TRUE(smaller);
  EXPECT_NE(smaller->find("The screen is 1024 x 768 at 96 dpi, but the clicks were recorded on 1280 x 1024 at 96 dpi"),
            std::string::npos)
      << *smaller;
  EXPECT_TRUE(ScreenChangeMessage(recorded, {1280, 1024, 144, {}}));

  // Monitors count where both sides list them.
  const ScreenFacts two{2080, 1024, 96, {{0, 0, 1280, 1024}, {1280, 0, 800, 600}}};
  ScreenFacts moved = two;
  moved.monitors[1].y = 424;
  EXPECT_FALSE(ScreenChangeMessage(two, {2080, 1024, 96, {}}));
  const std::optional<std::string> rearranged = ScreenChangeMessage(two, moved);
  ASSERT_TRUE(rearranged);
  EXPECT_NE(rearranged->find("800 x 600 at 1280, 424"), std::string::npos) << *rearranged;
  EXPECT_NE(rearranged->find("800 x 600 at 1280, 0"), std::string::npos) << *rearranged;
}

TEST(WindowGuard, RefusedClickReportNamesLinePointBothWindowsAndWait) {
  RefusedClick refused;
  refused.line = 8;
  refused.role = "the second click";
  refused.client = {10, -20};
  refused.screen = {447, 167};
  refused.recorded = kEditor;
  refused.wait = {WindowVerdict::kOtherWindow, Facts("XTerm", "/usr/bin/xterm", "bash\x1B[2J"), 30000};
  refused.failed_launches = {{3, "/usr/bin/gedit", "No such file or directory"}};
  EXPECT_EQ(RefusedClickMessage(refused),
            "The click of line 8 (the second click) at client (10, -20), screen (447, 167) was not made: the window "
            "there is not the one recorded. There: \"bash\\x1B[2J\" (class XTerm, program /usr/bin/xterm). "
            "Recorded: \"notes.txt - gedit\" (class Gedit, program /usr/bin/gedit). Waited 30.0 s. Line 3 could "
            "not start \"/usr/bin/gedit\": No such file or directory.");

  refused.failed_launches.clear();
  refused.wait = {WindowVerdict::kNoWindow, std::nullopt, 2450};
  const std::string none = RefusedClickMessage(refused);
  EXPECT_NE(none.find("no window is there, and the recorded one did not come. There: no window (the desktop)."),
            std::string::npos)
      << none;
  EXPECT_NE(none.find("Waited 2.5 s."), std::string::npos) << none;

  refused.recorded = kDesktop;
  refused.wait = {WindowVerdict::kElevated, Facts("Notepad", "", "Admin", 0x3000), 0};
  const std::string elevated = RefusedClickMessage(refused);
  EXPECT_NE(elevated.find("higher rights than Tunzo (as administrator)"), std::string::npos) << elevated;
  EXPECT_NE(elevated.find("(class Notepad, program unknown). Recorded: no window (the desktop)."), std::string::npos)
      << elevated;
  EXPECT_EQ(elevated.find("Waited"), std::string::npos) << elevated;
}

TEST(WindowGuard, SwitchIsOffOnlyForZero) {
  EXPECT_FALSE(GuardSwitchedOff(std::nullopt));
  for (const char* on : {"", "1", "no", "00", " 0", "off"}) EXPECT_FALSE(GuardSwitchedOff(std::string(on))) << on;
  EXPECT_TRUE(GuardSwitchedOff(std::string("0")));
}

}  // namespace
}  // namespace tunzo
