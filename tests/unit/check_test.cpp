// The checker's plan, against a fake probe: what it says a run would do,
// where it would stop, and what it warns about.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>

#include "check/check_command.h"
#include "check/plan_json.h"
#include "check/plan_text.h"
#include "check/posix_program_report.h"
#include "check/script_check.h"
#include "core/command_line.h"
#include "core/paths.h"
#include "core/printable_text.h"
#include "json_reader.h"
#include "fakes.h"

namespace tunzo {
namespace {

// A file system of one script, folders named in a set, and programs that
// start only when named in a set; a screen of 1280 x 1024, client origin
// (435, 187).
class FakeProbe : public CheckProbe {
 public:
  // Empty means there is no such file: OpenScript then raises error 2, which the plan reports as
  // "File not found". An empty string is a file of no bytes, which is a different case.
  std::optional<std::string> script;
  // Byte offset at which reading the script raises error 5, reported as "File access denied".
  // Unset, the script reads to its end.
  std::optional<std::size_t> fail_read_at;
  // Whole paths with their closing slash, because EnterFolder compares for equality and then cuts
  // off the last character.
  std::vector<std::string> folders{"/opt/tools/", "/opt/tools/sub/"};
  // Absolute paths; FindProgram resolves a program's name against the current directory before it
  // looks here.
  std::vector<std::string> programs{"/opt/tools/app", "/opt/tools/sub/tool"};
  std::vector<std::string> opened;
  // One counter for each time the script itself is opened; the window file is not counted. The
  // pointers are shared so that a test can read the count after the checker has destroyed its
  // source.
  std::vector<std::shared_ptr<std::size_t>> bytes_read;  // by each opening, so far

  // Counts what the reader takes from the file.
  class CountingSource : public ByteSource {
   public:
    CountingSource(std::unique_ptr<ByteSource> inner, std::shared_ptr<std::size_t> count)
        : inner_(std::move(inner)), count_(std::move(count)) {}
    // Passes the request on and adds what really came back, not the size of the buffer, so a short
    // read counts for what it is.
    std::size_t Read(std::span<char> buffer) override {
      const std::size_t count = inner_->Read(buffer);
      *count_ += count;
      return count;
    }

   private:
    std::unique_ptr<ByteSource> inner_;
    std::shared_ptr<std::size_t> count_;
  };

  // The window file beside the script, and what is under each point now.
  std::optional<std::string> window_file;
  // Left unset, it means there is no window under any point.
  std::function<std::optional<WindowFacts>(ScreenPoint)> window_at;
  // Stands for the user's setting of the window check: "0" turns the check off, and unset leaves
  // it on.
  std::optional<std::string> guard_setting;

  // One function serves both files a check opens, so the name decides: a path ending in TUNZO2.WIN
  // gets the window file, any other path gets the script. The window file is optional to the
  // checker, while a missing script ends the plan with an error, though both raise the same error
  // 2 here.
  std::unique_ptr<ByteSource> OpenScript(const std::string& path) override {
    opened.push_back(path);
    if (path.ends_with("TUNZO2.WIN")) {
      if (!window_file) RaiseInOutError(2);
      return std::make_unique<StringSource>(*window_file);
    }
    if (!script) RaiseInOutError(2);
    auto source = std::make_unique<StringSource>(*script);
    if (fail_read_at) source->FailAt(*fail_read_at, 5);
    // emplace_back returns the new element, so the list and the source hold the same counter,
    // which starts at 0.
    return std::make_unique<CountingSource>(std::move(source), bytes_read.emplace_back(std::make_shared<std::size_t>(0)));
  }
  // The one name that counts as a folder; the path argument tests depend on it.
  bool IsFolder(const std::string& path) const override { return path == "dir"; }
  std::string Join(const std::string& folder, const std::string& name) const override { return folder + "/" + name; }
  FolderRules LaunchFolderRules() const override { return kPosixFolderRules; }
  std::string CurrentDirectory() const override { return "/home/u"; }
  // Returns the directory a run would stand in afterwards, without a closing slash, or nothing if
  // the folder is unknown. The folder must not be empty, since its first character is read.
  // Example: "/opt/tools/sub/" gives "/opt/tools/sub"; "app in/here/" from there becomes
  // "/opt/tools/sub/app in/here/", which is not in the set.
  std::optional<std::string> EnterFolder(const std::string& cwd, const std::string& folder) const override {
    const std::string path = folder.front() == '/' ? folder : cwd + "/" + folder;
    for (const std::string& known : folders) {
      if (known == path) return path.substr(0, path.size() - 1);
    }
    return std::nullopt;
  }
  // The run's own reading of the line, over a file system that holds programs.
  ProgramReport FindProgram(const std::string& cwd, const std::string& line) const override {
    // Only the start itself is faked. The callback gets the arguments already taken apart and
    // answers with an error number, 0 for a start and ENOENT for an unknown path, along with the
    // path it tried.
    return PosixProgramReport(line, [&](const std::vector<std::string>& arguments) {
      const std::string path = AgainstDirectory(cwd, arguments.front(), PathStyle::kPosix);
      const bool known = std::find(programs.begin(), programs.end(), path) != programs.end();
      return PosixStartForecast{known ? 0 : ENOENT, path};
    });
  }
  // Added to each client point of a script: client (10, 20) becomes screen (445, 207). The
  // expected screen points in these tests build on this pair.
  OriginReport UnattendedOrigin() override { return {{435, 187}, "test origin"}; }
  std::optional<ScreenRect> Screen() const override { return screen; }
  // Left, top, width and height. Tests replace it to move the edges at which the pointer stops.
  ScreenRect screen{0, 0, 1280, 1024};
  // Fixed apart from the field above: changing that one does not change the screen that a window
  // file's recorded one is compared with.
  std::optional<ScreenFacts> ScreenNow() const override { return ScreenFacts{1280, 1024, 96, {}}; }
  std::optional<WindowFacts> WindowAt(ScreenPoint point) override {
    return window_at ? window_at(point) : std::nullopt;
  }
  std::optional<std::string> GuardSetting() const override { return guard_setting; }
  // The answer to each barrier question, in order (past the end: nothing).
  std::vector<std::optional<ClickBarrier>> barriers;
  std::vector<std::optional<ScreenPoint>> barrier_questions;
  std::optional<ClickBarrier> FindClickBarrier(std::optional<ScreenPoint> click_point) override {
    barrier_questions.push_back(click_point);
    // The question was stored just before, so its index is one less than the count. That index
    // picks the answer: to block the second click a test fills the third place, after the opening
    // question and the first click.
    const std::size_t asked = barrier_questions.size() - 1;
    return asked < barriers.size() ? barriers[asked] : std::nullopt;
  }
};

// Ends each line with CR LF, the last one included, so the text never stops in the middle of a
// line.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text.append(line).append("\r\n");
  return text;
}

// Puts the text in the probe, replacing any script set there, and checks it under a bare file
// name. Tests that need a missing script or another path call CheckScript themselves.
Plan Check(FakeProbe& probe, const std::string& script) {
  probe.script = script;
  return CheckScript(probe, "TUNZO2.CFG");
}

TEST(PointerScreenTest, APointLandsOnTheNearestPixelOfTheWholeScreen) {
  // A second monitor of 1920 x 1080 left of a primary one of 1280 x 1024.
  const ScreenRect two{-1920, 0, 3200, 1080};
  const ScreenRect one{0, 0, 1280, 1024};
  struct Case {
    ScreenRect screen;
    ScreenPoint point;
    ScreenPoint lands;
  };
  // The right and bottom edges are exclusive: a left of -1920 and a width of 3200 end at 1280, so
  // the last column is 1279. The extreme integers make sure that clamping does not overflow, and a
  // screen without size sends each point to (0, 0).
  const Case cases[] = {
      {one, {10, 20}, {10, 20}},           {one, {-65, 2187}, {0, 1023}},
      {one, {1280, 1024}, {1279, 1023}},   {two, {-1920, 1079}, {-1920, 1079}},
      {two, {-1921, -1}, {-1920, 0}},      {two, {1279, 1080}, {1279, 1079}},
      {two, {1280, 5}, {1279, 5}},         {{}, {7, 8}, {0, 0}},
      {two, {INT32_MIN, INT32_MAX}, {-1920, 1079}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WhereItLands(c.point, c.screen), c.lands) << c.point.x << "," << c.point.y;
    // A point is on the screen exactly when clamping leaves it where it was, so the two functions
    // must agree in each row. For the empty screen, (7, 8) moves to (0, 0) and so is not held.
    EXPECT_EQ(ScreenHolds(c.screen, c.point), c.point == c.lands) << c.point.x << "," << c.point.y;
  }
}

TEST(CheckScript, AClickOnAMonitorLeftOfThePrimaryOneIsNotOffTheScreen) {
  FakeProbe probe;
  probe.screen = {-1920, 0, 3200, 1080};
  const Plan plan = Check(probe, Lines({"0", "", "", "0", "-1000", "10", "0", "-3000", "10", "0", "", "0", "1", "2",
                                        "0", "3", "4"}));
  ASSERT_FALSE(plan.error);
  // -1000 + 435 = -565 and 10 + 187 = 197: a negative X, yet inside the second monitor, so the
  // pointer goes there unchanged.
  EXPECT_EQ(plan.steps[4].click.lands, (ScreenPoint{-565, 197}));
  // -3000 + 435 = -2565 lies left of both monitors, so X stops at -1920 while Y stays 197.
  EXPECT_EQ(plan.steps[6].click.lands, (ScreenPoint{-1920, 197}));
  // Only the off-screen warnings are collected, since the plan may hold others. Comparing the
  // whole list shows that the click at -565 raised none.
  std::vector<std::string> off_screen;
  for (const auto& warning : plan.warnings) {
    if (warning.text.find("lies off the screen") != std::string::npos) off_screen.push_back(warning.text);
  }
  EXPECT_EQ(off_screen, (std::vector<std::string>{
                            "the point (-2565, 197) lies off the screen; the pointer stops at (-1920, 197)"}));
}

TEST(CheckScript, AFullRunStepByStep) {
  FakeProbe probe;
  const Plan plan = Check(probe, Lines({"500", "A title", "/opt/tools/sub/tool --x", "-1", "10", "$14", "0", "-500",
                                        "2000", "0", "app in/here/", "0", "0", "0", "0", "2147483647", "0"}));
  ASSERT_FALSE(plan.error);
  ASSERT_EQ(plan.steps.size(), 13u);
  EXPECT_EQ(plan.steps[0].waited_ms, 500);
  EXPECT_EQ(plan.steps[1].role, Step::kTitle);
  EXPECT_EQ(plan.lines[1].text, "A title");

  const PlanLaunch& first = plan.steps[2].launch;
  EXPECT_EQ(first.folder, "/opt/tools/sub/");
  // The directory after entering has no closing slash. It is the one the second launch starts from
  // further down.
  EXPECT_EQ(first.entered, "/opt/tools/sub");
  ASSERT_TRUE(first.program);
  EXPECT_EQ(first.program->result, ProgramReport::Result::kStarts);
  EXPECT_EQ(plan.steps[3].waited_ms, 0);  // a negative delay does not wait

  EXPECT_EQ(plan.steps[4].first_line, 5);
  EXPECT_EQ(plan.steps[4].click.client, (ClientPoint{10, 20}));
  // The script writes Y as $14, a hexadecimal 20, so the point is 10 + 435 = 445 and 20 + 187 =
  // 207.
  EXPECT_EQ(plan.steps[4].click.screen, (ScreenPoint{445, 207}));
  // Off the screen: the pointer stops at its edge.
  EXPECT_EQ(plan.steps[6].click.screen, (ScreenPoint{-65, 2187}));
  // X = -500 + 435 = -65 is raised to 0, and Y = 2000 + 187 = 2187 is lowered to 1023, the last
  // row of a height of 1024.
  EXPECT_EQ(plan.steps[6].click.lands, (ScreenPoint{0, 1023}));
  // The sum wraps around as the run's does.
  EXPECT_EQ(plan.steps[12].click.screen, (ScreenPoint{-2147483214, 187}));

  // The second launch stands where the first one left the run: its folder
  // comes from an argument and cannot be entered, the program is found
  // relative to /opt/tools/sub.
  const PlanLaunch& second = plan.steps[8].launch;
  // The folder runs to the last slash of the whole line, blanks included, while the program is
  // only the first word, "app".
  EXPECT_EQ(second.folder, "app in/here/");
  EXPECT_FALSE(second.entered);
  EXPECT_TRUE(second.folder_from_argument);
  EXPECT_EQ(second.directory, "/opt/tools/sub");
  // "app" is looked for as /opt/tools/sub/app, which is not there. /opt/tools/app does exist, so a
  // checker that lost track of the directory could report a start here.
  EXPECT_EQ(second.program->result, ProgramReport::Result::kCannotStart);

  EXPECT_EQ(plan.total_wait_ms, 500);
  // Counts launch lines with a program to start, including the second one, whose program cannot
  // start: the run passes over it and goes on.
  EXPECT_EQ(plan.launches, 2);
  // The clicks off the screen count too, since the run still clicks where the pointer stops.
  EXPECT_EQ(plan.clicks, 4);
  EXPECT_FALSE(plan.lines_beyond);
}

TEST(CheckScript, WhereTheRunStops) {
  const std::string ok17[] = {"0", "", "", "0", "1", "2", "0", "3", "4", "0", "", "0", "5", "6", "0", "7", "8"};
  // The first lines of a good script, with some lines replaced.
  auto script = [&](int lines, std::map<int, std::string> replaced = {}) {
    std::string text;
    // Lines count from 1 and the array from 0, hence n - 1. Each line ends in a bare LF, so these
    // cases also cover scripts without carriage returns.
    for (int n = 1; n <= lines; ++n) text += (replaced.count(n) ? replaced[n] : ok17[n - 1]) + "\n";
    return text;
  };
  const struct {
    const char* name;
    std::optional<std::string> file;
    std::string kind, message;
    // 0 means the run stops before it reads any line, as when the file cannot be opened.
    int line;
    int steps_done;  // rows before the failing one
  } cases[] = {
      {"no file", std::nullopt, "EInOutError", "File not found", 0, 0},
      {"empty file", "", "EConvertError", "'' is not a valid integer value", 1, 0},
      {"16 lines: Y of the last point missing", script(16), "EConvertError", "'' is not a valid integer value", 17, 12},
      {"X and Y bad: Y named", script(17, {{8, "x"}, {9, "bad"}}), "EConvertError",
       "'bad' is not a valid integer value", 9, 6},
      {"X bad only", script(17, {{8, "x"}}), "EConvertError", "'x' is not a valid integer value", 8, 6},
      {"trailing blank in a delay", script(17, {{12, "0 "}}), "EConvertError", "'0 ' is not a valid integer value", 12, 9},
      {"CR-only line ends", "0\r0\rx\r", "EConvertError", "'00x' is not a valid integer value", 1, 0},
  };
  for (const auto& c : cases) {
    FakeProbe probe;
    probe.script = c.file;
    const Plan plan = CheckScript(probe, "TUNZO2.CFG");
    // An ASSERT, because the lines below look inside the error.
    ASSERT_TRUE(plan.error) << c.name;
    EXPECT_EQ(plan.error->kind, c.kind) << c.name;
    EXPECT_EQ(plan.error->message, c.message) << c.name;
    EXPECT_EQ(plan.error->line, c.line) << c.name;
    const int failing = c.line > 0 ? 1 : 0;
    EXPECT_EQ(static_cast<int>(plan.steps.size()), c.steps_done + failing) << c.name;
    if (failing) {
      EXPECT_TRUE(plan.steps.back().failed) << c.name;
    }
  }
}

TEST(CheckScript, AReadThatFailsNamesTheLineBeingRead) {
  FakeProbe probe;
  probe.fail_read_at = 6;  // inside line 3
  const Plan plan = Check(probe, "0\n\n/opt/tools/app\n0\n");
  ASSERT_TRUE(plan.error);
  EXPECT_EQ(plan.error->kind, "EInOutError");
  EXPECT_EQ(plan.error->message, "File access denied");
  EXPECT_EQ(plan.error->line, 3);
  ASSERT_EQ(plan.steps.size(), 3u);
  // The delay and the title stay in the plan as done; the launch whose line could not be read is
  // the failed third step.
  EXPECT_TRUE(plan.steps[2].failed);
  // A launch whose line was not read in full is not counted.
  EXPECT_EQ(plan.launches, 0);
}

TEST(CheckScript, Warnings) {
  const std::string tail = "\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n";
  const struct {
    const char* name;
    std::string file;
    int line;
    std::string says;
  } cases[] = {
      {"launch folder missing", "0\n\n/no/where/app" + tail, 3, "cannot be entered"},
      {"program that cannot start", "0\n\nnothing-here" + tail, 3,
       "the program \"nothing-here\" cannot start (No such file or directory); the run passes over it"},
      {"point off the screen", "0\n\n\n0\n5000\n2" + tail.substr(tail.find("\n0\n3")), 6, "lies off the screen"},
      {"lines beyond the 17th", "0\n\n" + tail + "more\n", 18, "goes on after line 17"},
      {"CR-only line ends", "0\r\r\n\n" + tail, 1, "carriage returns only"},
      {"Ctrl-Z cutting text", "0\x1A" "junk\n\n" + tail, 1, "Ctrl-Z cuts the line"},
      {"byte 0 cutting a delay", std::string("0\0" "5\n\n", 5) + tail, 1, "byte 0 cuts the line"},
      {"wait over ten minutes", "600001\n\n" + tail, 1, "longer than ten minutes"},
  };
  for (const auto& c : cases) {
    FakeProbe probe;
    const Plan plan = Check(probe, c.file);
    bool found = false;
    for (const PlanWarning& warning : plan.warnings) {
      // Line and words must belong to the same warning. Other warnings may stand beside it, so a
      // new kind of warning does not break these cases.
      found = found || (warning.line == c.line && warning.text.find(c.says) != std::string::npos);
    }
    EXPECT_TRUE(found) << c.name << "\n" << PlanText(plan);
  }
  // What warns about none of these: CR LF line ends, a final Ctrl-Z, a
  // byte 0 in a title, exactly ten minutes.
  FakeProbe probe;
  // 600000 ms is the longest wait without a warning; 600001 in the table above is the first with
  // one. This script has only six lines, so only the warnings are compared here, not whether the
  // run would finish.
  const Plan quiet = Check(probe, Lines({"600000", std::string("t\0x", 3).c_str(), ""}) + "0\r\n1\r\n2\r\n\x1A");
  EXPECT_TRUE(quiet.warnings.empty()) << PlanText(quiet);
}

// The checker asks the run's questions through its probe and says what it
// found the way the run would stop on it.
json::Value ParsedJson(const std::string& document) {
  std::string error;
  std::optional<json::Value> value = json::Reader(document).Document(error);
  EXPECT_TRUE(value) << error;
  // A document that does not parse fails the test above and gives an empty value here, so the
  // caller's checks still run instead of reading a missing one.
  return value.value_or(json::Value{});
}

TEST(CheckScript, ADesktopNoClickCanReach) {
  const std::string script = Lines({"0", "", "", "0", "1", "2", "0", "3", "4", "0", "", "0", "5", "6", "0", "7", "8"});
  {
    FakeProbe probe;
    probe.barriers = {ClickBarrier::kLocked};
    const Plan plan = Check(probe, script);
    ASSERT_TRUE(plan.error);
    EXPECT_EQ(plan.error->line, 0);
    EXPECT_EQ(plan.clicks, 0);
    EXPECT_TRUE(plan.steps.empty());
    const std::string text = PlanText(plan);
    EXPECT_NE(text.find("\nverdict: the desktop is locked now: a run would stop before line 1: EDesktopUnreachable: "
                        "The desktop is locked: clicks cannot reach any program.\n"),
              std::string::npos)
        << text;
    const json::Value json = ParsedJson(PlanJson(plan));
    EXPECT_EQ(json["verdict"]["barrier"].text, "locked");
    EXPECT_EQ(json["verdict"]["error"]["kind"].text, "EDesktopUnreachable");
    EXPECT_EQ(json["verdict"]["error"]["line"].Integer(), 0);
    // A run that would stop gives exit code 1, and the JSON carries the same number.
    EXPECT_EQ(json["exit_code"].Integer(), 1);
  }
  {
    FakeProbe probe;
    probe.barriers = {std::nullopt, std::nullopt, ClickBarrier::kDisconnected};
    const Plan plan = Check(probe, script);
    ASSERT_TRUE(plan.error);
    EXPECT_EQ(plan.error->line, 8);
    // Only the click made before the barrier counts; the blocked one stays in the plan as the
    // failed last step.
    EXPECT_EQ(plan.clicks, 1);
    EXPECT_TRUE(plan.steps.back().failed);
    EXPECT_EQ(plan.steps.back().first_line, 8);
    ASSERT_EQ(probe.barrier_questions.size(), 3u);
    EXPECT_EQ(probe.barrier_questions[0], std::nullopt);
    // Asked about in screen coordinates: client (3, 4) plus the origin (435, 187).
    EXPECT_EQ(probe.barrier_questions[2], (ScreenPoint{438, 191}));
    EXPECT_NE(PlanText(plan).find("verdict: the session is disconnected now: a run would stop at line 8: "
                                  "EDesktopUnreachable: The session is disconnected: clicks cannot reach any program.\n"),
              std::string::npos);
    EXPECT_EQ(ParsedJson(PlanJson(plan))["verdict"]["barrier"].text, "disconnected");
  }
  FakeProbe probe;
  const Plan plan = Check(probe, script);
  EXPECT_FALSE(plan.error);
  EXPECT_EQ(probe.barrier_questions.size(), 5u);
  EXPECT_TRUE(ParsedJson(PlanJson(plan))["verdict"]["barrier"].IsNull());
}

// Clicks at screen (445, 207), (445, 207), (1435, 1187) and (435, 187).
const std::string kFourClicks = Lines({"0", "", "", "0", "10", "20", "0", "10", "20", "0", "", "0", "1000", "1000",
                                       "0", "0", "0"});

TEST(CheckScript, WindowCheckShowsRecordedAgainstNowAndWhereARunWouldWait) {
  FakeProbe probe;
  probe.window_file =
      "Tunzo windows 1\nwait: 12\nscreen: 1280 x 1024 at 96 dpi\n"
      "click 1: window\nclass: Gedit\nprogram: /usr/bin/gedit\ntitle: notes\n"
      "click 2: no window\n"
      "click 3: no window\n"
      "click 4: window\nclass: XTerm\n";
  // Clicks 1, 2 and 4 find the same Gedit window, and click 3, at X 1435, finds none. With the
  // four recorded entries that covers both kinds of match and both kinds of mismatch.
  probe.window_at = [](ScreenPoint point) -> std::optional<WindowFacts> {
    if (point.x > 1000) return std::nullopt;
    return WindowFacts{"Gedit", "other", 7, "/usr/bin/gedit", std::nullopt};
  };
  const Plan plan = Check(probe, kFourClicks);
  ASSERT_FALSE(plan.error) << plan.error->message;
  ASSERT_TRUE(plan.window_check);
  const PlanWindowCheck& check = *plan.window_check;
  EXPECT_EQ(check.path, "TUNZO2.WIN");
  ASSERT_EQ(check.clicks.size(), 4u);
  // Click 1 matches although its title changed from "notes" to "other", as class and program
  // agree. Click 2 was recorded on the desktop but a window lies there now. Click 3 has no window
  // then or now. Click 4 wants XTerm and finds Gedit.
  const WindowVerdict expected[] = {WindowVerdict::kMatch, WindowVerdict::kOverDesktop, WindowVerdict::kMatch,
                                    WindowVerdict::kOtherWindow};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(check.clicks[i].verdict, expected[i]) << i;

  const std::string text = PlanText(plan);
  EXPECT_NE(text.find("window check: TUNZO2.WIN, each click waits up to 12 s for its window\n"
                      "  screen: recorded 1280 x 1024 at 96 dpi, now 1280 x 1024 at 96 dpi\n"
                      "  line 5    recorded \"notes\" (class Gedit, program /usr/bin/gedit)\n"
                      "            now      \"other\" (class Gedit, program /usr/bin/gedit)\n"
                      "            the recorded window is there: a run clicks\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("window check: a run would wait at line 8, 16 for windows that are not there now, up to 12 s "
                      "each, and stop if they do not come\n"),
            std::string::npos)
      << text;
  const json::Value json = ParsedJson(PlanJson(plan));
  EXPECT_EQ(json["window_check"]["clicks"].items[1]["verdict"].text, "window over the desktop");
  // A click recorded on the bare desktop has null here rather than an object with empty fields.
  EXPECT_TRUE(json["window_check"]["clicks"].items[1]["recorded"].IsNull());
  EXPECT_EQ(json["window_check"]["clicks"].items[3]["recorded"]["class"].text, "XTerm");
  EXPECT_EQ(json["window_check"]["recorded_screen"]["dpi"].text, "96");

  // Without the file the plan says nothing of windows.
  FakeProbe plain;
  // The probe raises "file not found" for the window file, and the plan takes that as no check
  // wanted, not as an error.
  EXPECT_FALSE(Check(plain, kFourClicks).window_check);
  EXPECT_TRUE(ParsedJson(PlanJson(Check(plain, kFourClicks)))["window_check"].IsNull());
}

TEST(CheckScript, WindowCheckThatStopsARunBeforeLine1) {
  // The fake shows no window anywhere, so these entries match and only the screen line or the
  // setting can decide the outcome.
  const std::string clicks = "click 1: no window\nclick 2: no window\nclick 3: no window\nclick 4: no window\n";
  const struct {
    const char* name;
    std::string file;
    std::optional<std::string> setting;
    // Part of the message that stops the run, or nothing if the run goes on. The "switched off"
    // row has the same wrong screen as the first, so only the setting makes the difference.
    std::optional<std::string> stop;
  } cases[] = {
      {"another screen", "Tunzo windows 1\nscreen: 1024 x 768 at 96 dpi\n" + clicks, std::nullopt,
       "The screen is 1280 x 1024 at 96 dpi, but the clicks were recorded on 1024 x 768 at 96 dpi"},
      {"a file a run cannot use", "Tunzo windows 1\nclick 1: no window\n", std::nullopt,
       "TUNZO2.WIN: click 2 is missing"},
      {"switched off", "Tunzo windows 1\nscreen: 1024 x 768 at 96 dpi\n" + clicks, "0", std::nullopt},
      {"the same screen", "Tunzo windows 1\nscreen: 1280 x 1024 at 96 dpi\n" + clicks, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    FakeProbe probe;
    probe.window_file = c.file;
    probe.guard_setting = c.setting;
    const Plan plan = Check(probe, kFourClicks);
    EXPECT_EQ(plan.error.has_value(), c.stop.has_value()) << c.name;
    // The check above has already recorded any disagreement; this keeps the lines below from
    // reading an error or a message that is not there.
    if (!c.stop || !plan.error) continue;
    EXPECT_EQ(plan.error->kind, "EWindowCheck") << c.name;
    EXPECT_EQ(plan.error->line, 0) << c.name;
    EXPECT_NE(plan.error->message.find(*c.stop), std::string::npos) << c.name << ": " << plan.error->message;
    EXPECT_NE(PlanText(plan).find("verdict: the run would stop before line 1: EWindowCheck: "), std::string::npos);
  }
}

TEST(CheckScript, PathArgument) {
  FakeProbe probe;
  // Without an argument the default name is used, a folder gets that name joined to it, and any
  // other argument is taken as the script's path as it stands.
  EXPECT_EQ(ScriptPathFor(probe, std::nullopt), "TUNZO2.CFG");
  EXPECT_EQ(ScriptPathFor(probe, "dir"), "dir/TUNZO2.CFG");
  EXPECT_EQ(ScriptPathFor(probe, "other.cfg"), "other.cfg");
}

TEST(PlanOutput, TextShowsControlBytesAndTheVerdict) {
  FakeProbe probe;
  const Plan plan = Check(probe, std::string("1\x1A\n\tTab\n\n0\n1\n2\nx\n"));
  const std::string text = PlanText(plan);
  EXPECT_NE(text.find("\"\\x09Tab\""), std::string::npos) << text;
  // The mark stands outside the quotes, which hold just the text the run reads.
  EXPECT_NE(text.find("\"1\" ^Z"), std::string::npos) << text;
  EXPECT_NE(text.find("verdict: the run would stop at line 7: EConvertError: 'x' is not a valid integer value.\n"),
            std::string::npos)
      << text;
}

// Printed text holds no raw control byte but its line feeds, and no byte
// that is not UTF-8.
void ExpectPrintable(const std::string& text) {
  // Walks by whole UTF-8 sequences, not bytes: the second byte of a valid character may lie
  // between 0x80 and 0x9F and must not be taken for a control character.
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    // Has to end the function, since a length of 0 would leave i in place and the loop would never
    // finish. It leaves only this helper; the calling test goes on.
    ASSERT_NE(length, 0u) << "a stray byte at " << i << " in\n" << text;
    const char32_t code_point = Utf8CodePoint(text, i, length);
    ASSERT_FALSE((code_point < 0x20 && code_point != '\n') || (code_point >= 0x7F && code_point <= 0x9F))
        << "control " << static_cast<unsigned>(code_point) << " at " << i << " in\n" << text;
    i += length;
  }
}

TEST(PlanOutput, EveryPrintedLineEscapesOutsideText) {
  // A line that would retitle and clear a terminal and fake a prompt.
  const std::string hostile = "\x1B]0;OWNED\x07\x1B[2J\x1B[31m fake";
  FakeProbe probe;
  // The text is the script's first line, where a delay belongs, so it comes back inside the
  // conversion error. That message must be escaped just as the listed line is.
  const std::string text = PlanText(Check(probe, hostile + "\n"));
  ExpectPrintable(text);
  EXPECT_NE(text.find("verdict: the run would stop at line 1: EConvertError: '\\x1B]0;OWNED\\x07\\x1B[2J\\x1B[31m "
                      "fake' is not a valid integer value.\n"),
            std::string::npos)
      << text;

  // A script in a folder whose name holds control bytes: the script path,
  // the directory a launch stands in, a found program's path, its
  // arguments, a folder entered, and the lines themselves.
  const std::string folder = "/home/\x1B]0;x\x07/";
  probe.folders = {folder, "/opt/\x1B[2J/"};
  // 0x7F is a control character and 0x9B alone is not UTF-8, so this name needs both reasons for
  // escaping.
  probe.programs = {folder + "app\x7F\x9B"};
  probe.script = "0\n" + hostile + "\napp\x7F\x9B \xE9\n0\n1\n2\n0\n3\n4\n0\n/opt/\x1B[2J/x\n0\n5\n6\n0\n7\n" + hostile + "\n";
  // The script's path is given with its folder, and the first launch stands in that folder rather
  // than in the probe's current directory.
  const Plan plan = CheckScript(probe, folder + "TUNZO2.CFG");
  const std::string rest = PlanText(plan);
  ExpectPrintable(rest);
  // Each entry is a piece of a printed line. The last one breaks off within the message, whose
  // full form is compared above.
  for (const std::string shown : {
           "script: /home/\\x1B]0;x\\x07/TUNZO2.CFG\n",
           "no folder, stays in /home/\\x1B]0;x\\x07; starts /home/\\x1B]0;x\\x07/app\\x7F\\x9B (found)\n",
           "arguments: [\"app\\x7F\\x9B\", \"\\xE9\"]\n",
           "enters /opt/\\x1B[2J/ (exists); \"/opt/\" cannot start (No such file or directory)\n",
           "verdict: the run would stop at line 17: EConvertError: '\\x1B]0;OWNED",
       }) {
    EXPECT_NE(rest.find(shown), std::string::npos) << shown << "\n" << rest;
  }
  ExpectPrintable(PlanJson(plan));
}

TEST(PlanOutput, ArgumentsShownExactly) {
  const struct {
    std::vector<std::string> arguments;
    std::string shown;
  } cases[] = {
      {{"/bin/sh", "-c", "xmessage \"Yes\" > /tmp/a b"}, R"(["/bin/sh", "-c", "xmessage \"Yes\" > /tmp/a b"])"},
      {{"a\\b", "", "c\"d"}, R"(["a\\b", "", "c\"d"])"},
      {{"\\x41", "\x1B"}, R"(["\\x41", "\x1B"])"},  // a literal \x41 cannot be taken for an escape
  };
  // Each argument has its own quotes, so blanks and empty arguments stay visible. Quotes and
  // backslashes get a backslash before them, while a control byte is written as \x and two digits.
  for (const auto& c : cases) EXPECT_EQ(ArgumentList(c.arguments), c.shown);
}

TEST(PlanOutput, JsonTextIsLossless) {
  using namespace std::string_literals;
  // Valid UTF-8 can be written in JSON without loss, escaped where it would be invisible or act as
  // a control. Bytes that are not UTF-8 cannot: they appear as the visible text \xE9, and the hex
  // beside it holds the whole string, not just the bad byte, as "caf" plus E9 gives 636166e9.
  const struct {
    std::string text;
    std::string json;          // the string as written
    std::optional<std::string> hex;  // the bytes beside it
  } cases[] = {
      {"a\"b\\c", R"("a\"b\\c")", std::nullopt},
      {"\0\x1A\x7F"s, R"("\u0000\u001A\u007F")", std::nullopt},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\"", std::nullopt},           // UTF-8 passes as it is
      {"caf\xE9", R"("caf\\xE9")", "636166e9"},                   // a Latin-1 byte is shown, and carried beside
      {"\xC2\x9B" "31m", R"("\u009B31m")", std::nullopt},         // C1 CSI as UTF-8: escaped, lossless
      {"\x9B" "31m", R"("\\x9B31m")", "9b33316d"},                // C1 CSI as a raw byte
      {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")", std::nullopt},  // line and paragraph separators
      {"\xED\xA0\x80", R"("\\xED\\xA0\\x80")", "eda080"},         // a surrogate is not UTF-8
      {"\\xE9", R"("\\xE9")", std::nullopt},                      // the text \xE9 itself: no bytes beside
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\"", std::nullopt},
      {"a\xE2\x80\xAE" "b\xEF\xBB\xBF", R"("a\u202Eb\uFEFF")", std::nullopt},  // text-reordering and hiding characters
      {"\xF3\xA0\x81\x81", R"("\uDB40\uDC41")", std::nullopt},                // U+E0041 as a surrogate pair
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonString(c.text), c.json) << c.json;
    EXPECT_EQ(JsonBytesBeside(c.text), c.hex) << c.json;
    // Read back by a strict reader, the two give the text's bytes.
    std::string document = "{\"text\":" + JsonString(c.text);
    // The hex member is written only when the text alone cannot give the bytes back; its absence
    // tells a reader to take the text as it is.
    if (const auto hex = JsonBytesBeside(c.text)) document += ",\"text_hex\":\"" + *hex + "\"";
    document += "}";
    std::string error;
    const std::optional<json::Value> value = json::Reader(document).Document(error);
    ASSERT_TRUE(value) << error << " in " << document;
    // Tells apart two texts that are written alike, the raw byte E9 and the four characters \xE9:
    // only the first has hex beside it.
    EXPECT_EQ(json::ExactText(*value, "text"), c.text) << document;
  }
  // A title line of the single byte E9 and one of "é" no longer read alike.
  EXPECT_NE(JsonString("\xE9") + JsonBytesBeside("\xE9").value_or(""),
            JsonString("\xC3\xA9") + JsonBytesBeside("\xC3\xA9").value_or(""));
}

TEST(PlanOutput, JsonRebuildsEveryLineAndArgument) {
  FakeProbe probe;
  // Mixes a raw byte E9, a valid two-byte é, an escape sequence and a line separator, so one title
  // needs both the escapes and the hex.
  const std::string title = "\xE9t\xC3\xA9 \x1B[2J\xE2\x80\xA8";
  // Three arguments: the path, a quoted one that holds a blank and a raw byte, and U+0085 as valid
  // UTF-8. Only the middle one needs hex.
  const std::string launch = "/opt/tools/app \"\xE9 x\" \xC2\x85";
  const Plan plan = Check(probe, "0\n" + title + "\n" + launch + "\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n\xFF\n");
  std::string error;
  const std::optional<json::Value> document = json::Reader(PlanJson(plan)).Document(error);
  ASSERT_TRUE(document) << error << "\n" << PlanJson(plan);
  const json::Value& steps = (*document)["steps"];
  ASSERT_EQ(steps.items.size(), plan.steps.size());
  for (const json::Value& step : steps.items) {
    for (const json::Value& line : step["lines"].items) {
      // The JSON numbers lines from 1 and plan.lines starts at index 0, hence the - 1 below.
      const auto number = static_cast<std::size_t>(line["number"].Integer());
      EXPECT_EQ(json::ExactText(line, "text"), plan.lines[number - 1].text) << number;
    }
  }
  const json::Value& program = steps.items[2]["program"];
  EXPECT_EQ(program["result"].text, "starts");
  ASSERT_EQ(program["arguments"].items.size(), 3u);
  EXPECT_EQ(program["arguments"].items[1].text, "\\xE9 x");          // shown
  EXPECT_EQ(program["arguments_hex"].items[1].text, "e92078");       // carried
  // Arguments without hex keep a null in the list, so the two lists stay aligned by position.
  EXPECT_TRUE(program["arguments_hex"].items[0].IsNull());
  EXPECT_EQ(program["arguments"].items[2].text, "\xC2\x85");         // U+0085 read back from \u0085
  // The last line is the single byte FF, which the error message quotes, so the message needs its
  // hex form just as a line does.
  EXPECT_EQ(json::ExactText((*document)["verdict"]["error"], "message"), "'\xFF' is not a valid integer value");
}

// A platform whose standard output fails as a full disk does.
class FullDiskPlatform : public CheckPlatform {
 public:
  FakeProbe probe;
  std::string errors;
  CheckProbe& Probe() override { return probe; }
  // A null watch means the pointer cannot be followed, and the reason goes out through why_not.
  std::unique_ptr<PointerWatch> WatchPointer(bool, std::string& why_not) override {
    why_not = "no pointer";
    return nullptr;
  }
  // Returns what went wrong; an empty result would mean the text was written.
  std::optional<std::string> Write(std::string_view) override { return "No space left on device"; }
  void WriteError(std::string_view text) override { errors += text; }
};

TEST(CheckCommand, AnOutputThatCannotBeWrittenIsNoVerdict) {
  // A plain check, JSON, help and version: each writes to standard output and so must report the
  // failure in the same way.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--json"}, {"--help"}, {"--version"}}) {
    FullDiskPlatform platform;
    platform.probe.script = "0\n";  // the run would stop: still not exit code 1
    EXPECT_EQ(CheckMain(platform, "tunzo-check", arguments), kExitOutputFailed) << arguments.size();
    // Compared whole, so a message repeated for each failed write would fail the test too.
    EXPECT_EQ(platform.errors, "tunzo-check: cannot write to standard output: No space left on device\n");
  }
}

// Two moves and a press, then the end (Ctrl-C).
class ScriptedWatch : public PointerWatch {
 public:
  std::optional<PointerEvent> Next() override {
    static constexpr PointerEvent kEvents[] = {{PointerEvent::Kind::kMoved, {10, 20}},
                                               {PointerEvent::Kind::kLeftPress, {10, 20}},
                                               {PointerEvent::Kind::kMoved, {11, 22}}};
    // The index stays at the end, so further calls keep returning nothing, which is how a watch
    // says it is over.
    if (next_ == std::size(kEvents)) return std::nullopt;
    return kEvents[next_++];
  }

 private:
  std::size_t next_ = 0;
};

// A platform whose output is a terminal or not, kept as written.
class WatchingPlatform : public CheckPlatform {
 public:
  explicit WatchingPlatform(bool terminal) : terminal_(terminal) {}
  FakeProbe probe;
  std::string output;
  CheckProbe& Probe() override { return probe; }
  // A new watch for each call, so both platforms in the test see the same three events from the
  // start.
  std::unique_ptr<PointerWatch> WatchPointer(bool, std::string&) override { return std::make_unique<ScriptedWatch>(); }
  std::optional<std::string> Write(std::string_view text) override {
    // Kept byte for byte, carriage returns and escape sequences included, because the terminal
    // test compares them.
    output += text;
    return std::nullopt;
  }
  bool OutputIsTerminal() const override { return terminal_; }

 private:
  bool terminal_;
};

TEST(CheckCommand, PointFinderWritesItsLiveLineOnATerminalOnly) {
  WatchingPlatform file(false), terminal(true);
  for (WatchingPlatform* platform : {&file, &terminal}) {
    EXPECT_EQ(CheckMain(*platform, "tunzo-check", {"--where", "--clicks"}), 0);
    const std::size_t first_line_end = platform->output.find('\n');
    ASSERT_NE(first_line_end, std::string::npos);
    // Removes the first line, which is not under test here, so that what remains is the output for
    // the three events.
    platform->output.erase(0, first_line_end + 1);  // the client area's line
  }
  const ScreenPoint origin = file.probe.UnattendedOrigin().client_origin;
  const std::string moved = WhereLiveLine({10, 20}, origin), pressed = WhereClickLine({10, 20}, origin),
                    moved_again = WhereLiveLine({11, 22}, origin);
  // In a file nothing can be overwritten, so each event, a move or a press, becomes a line of its
  // own.
  EXPECT_EQ(file.output, moved + "\n" + pressed + "\n" + moved_again + "\n");
  // On a terminal a move rewrites one live line: back to column 0, the text, then ESC [K to clear
  // what a longer text left behind. A press clears the live line, writes its own line with a line
  // feed so that it stays, and draws the live line again below. The closing line feed leaves the
  // last position on the screen.
  EXPECT_EQ(terminal.output, "\r" + moved + "\x1b[K" + "\r\x1b[K" + pressed + "\n" + "\r" + moved + "\x1b[K" + "\r" +
                                 moved_again + "\x1b[K\n");
}

TEST(CheckScript, TheLookPastLine17ReadsNoFurtherThanItNeeds) {
  const std::string lines17 = "0\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n";
  const struct {
    std::string after;
    // A lone Ctrl-Z ends the file and is no further line, but one followed by a line feed counts,
    // and so does a single CR or LF.
    bool beyond;
  } cases[] = {
      {"", false}, {"\x1A", false}, {"\x1A\n", true}, {"\r", true}, {"\n", true}, {std::string(8 << 20, 'x'), true},
  };
  for (const auto& c : cases) {
    FakeProbe probe;
    const Plan plan = Check(probe, lines17 + c.after);
    EXPECT_EQ(plan.lines_beyond, c.beyond) << c.after.size();
    ASSERT_EQ(probe.bytes_read.size(), 2u);  // the run's reading, then the look past it
    EXPECT_LE(*probe.bytes_read[1], lines17.size() + 64 * 1024) << c.after.size();
  }
}

TEST(CheckOptions, Parsing) {
  const struct {
    std::vector<std::string> arguments;
    bool valid;
    // Compared only for valid rows; in the others it is a filler.
    CheckOptions::Mode mode;
  } cases[] = {
      {{}, true, CheckOptions::Mode::kCheck},
      {{"--json", "dir"}, true, CheckOptions::Mode::kCheck},
      {{"--", "--json"}, true, CheckOptions::Mode::kCheck},  // a script named --json
      {{"--where", "--clicks"}, true, CheckOptions::Mode::kWhere},
      {{"--help", "--bogus-after"}, false, CheckOptions::Mode::kCheck},
      {{"--version"}, true, CheckOptions::Mode::kVersion},
      {{"a", "b"}, false, CheckOptions::Mode::kCheck},
      {{"--clicks"}, false, CheckOptions::Mode::kCheck},
      {{"--where", "--json"}, false, CheckOptions::Mode::kCheck},
      {{"-x"}, false, CheckOptions::Mode::kCheck},
  };
  // The whole command line is read before a mode takes effect, so an unknown option after --help
  // is still an error. --clicks needs --where, --where excludes --json, and at most one path is
  // allowed.
  for (const auto& c : cases) {
    std::string error;
    const auto options = ParseCheckOptions(c.arguments, error);
    EXPECT_EQ(options.has_value(), c.valid) << c.arguments.size() << " " << error;
    if (options) {
      EXPECT_EQ(options->mode, c.mode);
    } else {
      // A refusal must come with a reason to print.
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace tunzo

namespace tunzo {
namespace {

// One quoting in every line: a Windows path in quotes reads the same in the
// row, its "cannot start" and the command line below it.
TEST(PlanOutput, PathsInQuotesAreQuotedAlikeInEveryLine) {
  ProgramReport program;
  program.result = ProgramReport::Result::kCannotStart;
  program.program = R"(C:\Tools\Mines\winemine2.exe)";
  program.reason = R"(C:\Tools\Mines\winemine2.exe was not found)";
  // The path is quoted with its backslashes doubled, while the reason in parentheses is running
  // text and keeps single ones.
  EXPECT_EQ(CannotStartText(program),
            R"("C:\\Tools\\Mines\\winemine2.exe" cannot start (C:\Tools\Mines\winemine2.exe was not found))");
  EXPECT_EQ(ArgumentList({program.program}), "[" + Quoted(program.program) + "]");
  const std::string huge(2000, 'a');
  // The cut text keeps its closing quote, and the dots and the full length stand outside it, so
  // they cannot be taken for part of the name. The length must exceed kShownProgramLimit for this
  // to test the cut.
  EXPECT_EQ(QuotedShown(huge), "\"" + std::string(kShownProgramLimit, 'a') + "\"... (2000 bytes)");
}

}  // namespace
}  // namespace tunzo
