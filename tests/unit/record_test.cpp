// Recording the click points: the line rewrite, and a whole recording
// against fakes (the run's waits and launches on the live desktop, clicks
// taken from the person, the file replaced or left as it was).
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "check/check_command.h"
#include "check/point_lines.h"
#include "check/point_without_window.h"
#include "check/record_points.h"
#include "core/command_line.h"
#include "core/window_record.h"
#include "fakes.h"

namespace tunzo {
namespace {

// All eight numbers differ, so a swapped axis or click shows up in the result, and the negative x
// checks that a sign is written.
const std::array<ClientPoint, 4> kPoints{{{11, 12}, {21, 22}, {-31, 32}, {41, 42}}};

TEST(PointLines, OnlyTheNumbersOfThePointLinesChange) {
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"LF lines", "0\nt\n\n0\nx\ny\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n",
       "0\nt\n\n0\n11\n12\n0\n21\n22\n0\n\n0\n-31\n32\n0\n41\n42\n"},
      {"CR LF lines, a line past 17 and a Ctrl-Z tail kept",
       "0\r\nt\r\n\r\n0\r\n1\r\n2\r\n0\r\n3\r\n4\r\n0\r\n\r\n0\r\n5\r\n6\r\n0\r\n7\r\n8\r\nmore 1\r\n\x1A",
       "0\r\nt\r\n\r\n0\r\n11\r\n12\r\n0\r\n21\r\n22\r\n0\r\n\r\n0\r\n-31\r\n32\r\n0\r\n41\r\n42\r\nmore 1\r\n\x1A"},
      {"a Ctrl-Z cutting a point line keeps what follows it; a stray CR is part of the text",
       "0\n\n\n0\n1\x1A" "junk\n2\r\r\n0\n3\r3\n4\n0\n\n0\n5\n6\n0\n7\n8",
       "0\n\n\n0\n11\x1A" "junk\n12\r\r\n0\n21\n22\n0\n\n0\n-31\n32\n0\n41\n42"},
      {"a short file gets its missing lines, ended as its first line",
       "0\r\n\r\n\r\n0\r\n1\r\n2\r\n0\r\n3\r\n4\r\n0\r\n\r\n0\r\n5\r\n6\r\n0",
       "0\r\n\r\n\r\n0\r\n11\r\n12\r\n0\r\n21\r\n22\r\n0\r\n\r\n0\r\n-31\r\n32\r\n0\r\n41\r\n42\r\n"},
      {"an empty file", "", "\n\n\n\n11\n12\n\n21\n22\n\n\n\n-31\n32\n\n41\n42\n"},
  };
  // In the Ctrl-Z case the line with a carriage return between two 3s is replaced whole by 21, and
  // a last line without a line feed still ends without one.
  for (const auto& c : cases) EXPECT_EQ(WithPointLines(c.before, kPoints), c.after) << c.name;
}

TEST(PointLines, ANewScriptStartsTheCommandAndWaits) {
  EXPECT_EQ(NewScript("xmessage -center \"Run now?\"", kPoints, "\r\n"),
            "0\r\n\r\nxmessage -center \"Run now?\"\r\n2000\r\n11\r\n12\r\n1000\r\n21\r\n22\r\n1000\r\n\r\n0\r\n"
            "-31\r\n32\r\n1000\r\n41\r\n42\r\n");
}

// Files in memory; a write can be made to fail.
class FakeStore : public ScriptStore {
 public:
  std::map<std::string, std::string> files;
  std::optional<std::string> read_error, write_error;
  // Counts the Replace calls that succeeded; a backup stored by the same call is not counted
  // apart.
  int writes = 0;

  // A missing file is not a failure: it gives a default Content, and nullopt is kept for a read
  // that went wrong. The recording needs the difference, since a missing script is made new while
  // an unreadable one ends it.
  std::optional<Content> Read(const std::string& path, std::string& error) override {
    if (read_error) {
      error = *read_error;
      return std::nullopt;
    }
    const auto file = files.find(path);
    if (file == files.end()) return Content{};
    return Content{true, file->second};
  }
  bool Replace(const std::string& path, std::string_view bytes, const std::optional<std::string>& backup_path,
               std::string_view backup_bytes, std::string& error, std::string&) override {
    // Fails before anything is stored, so files and writes stay as they were.
    if (write_error) {
      error = *write_error;
      return false;
    }
    ++writes;
    if (backup_path) files[*backup_path] = std::string(backup_bytes);
    files[path] = std::string(bytes);
    return true;
  }
};

// The person at the pointer: each watch hands out the events queued for it.
class FakeWatch : public PointerWatch {
 public:
  explicit FakeWatch(std::vector<PointerEvent> events) : events_(events.begin(), events.end()) {}
  std::optional<PointerEvent> Next() override {
    if (events_.empty()) return std::nullopt;  // Ctrl-C
    const PointerEvent event = events_.front();
    events_.pop_front();
    return event;
  }

 private:
  std::deque<PointerEvent> events_;
};

// Positions are screen coordinates; the numbers in the script come from taking off the window's
// client origin.
PointerEvent Press(int x, int y) { return {PointerEvent::Kind::kLeftPress, {x, y}}; }
PointerEvent Moved(int x, int y) { return {PointerEvent::Kind::kMoved, {x, y}}; }
PointerEvent Escape() { return {PointerEvent::Kind::kEscape, {0, 0}}; }

// Plays three roles at once: Probe and Recording both return this object, so the recording writes
// to the same store that OpenScript later reads for the plan. The desktop and the watches share
// one log, which makes the order of waits, launches and watches testable.
class FakeRecordPlatform : public CheckPlatform, public RecordPlatform, public CheckProbe {
 public:
  CallLog log;
  // Built from log, which must therefore be declared before it.
  RecordingDesktop desktop{log};
  FakeStore store;
  std::deque<std::vector<PointerEvent>> watches;  // one entry per click watched
  std::string out, errors;

  // CheckPlatform
  CheckProbe& Probe() override { return *this; }
  // A recording gets its clicks from WatchClicks, so there is no watch to hand out here.
  std::unique_ptr<PointerWatch> WatchPointer(bool, std::string&) override { return nullptr; }
  RecordPlatform* Recording(std::string&) override { return this; }
  std::optional<std::string> Write(std::string_view text) override {
    out += text;
    return std::nullopt;
  }
  void WriteError(std::string_view text) override { errors += text; }

  // RecordPlatform
  Desktop& LiveDesktop() override { return desktop; }
  ScriptStore& Store() override { return store; }
  std::unique_ptr<PointerWatch> WatchClicks(std::string&) override {
    log.push_back("watch");
    std::vector<PointerEvent> events;
    // The front entry is copied before it is popped. With no entry left the watch has no events
    // and its first Next reads as Ctrl-C, which is how the Ctrl-C case stops at the third click
    // with two entries queued.
    if (!watches.empty()) events = watches.front(), watches.pop_front();
    return std::make_unique<FakeWatch>(events);
  }
  // Used for a script made new; a rewritten one keeps its own line ends, as kFile with its CR LF
  // shows.
  std::string_view ScriptLineEnd() const override { return "\n"; }
  LaunchShell Shell() const override { return LaunchShell::kPosix; }

  // CheckProbe: the plan printed after the write reads the store.
  std::unique_ptr<ByteSource> OpenScript(const std::string& path) override {
    const auto file = store.files.find(path);
    // Unlike Read in the store, opening an absent script is an error here, and it is raised, not
    // returned.
    if (file == store.files.end()) RaiseInOutError(2);
    return std::make_unique<StringSource>(file->second);
  }
  bool IsFolder(const std::string&) const override { return false; }
  std::string Join(const std::string& folder, const std::string& name) const override { return folder + "/" + name; }
  FolderRules LaunchFolderRules() const override { return kPosixFolderRules; }
  std::string CurrentDirectory() const override { return "/srv/job"; }
  std::optional<std::string> EnterFolder(const std::string& cwd, const std::string&) const override { return cwd; }
  // A line with at least one argument counts as startable, so the plan's verdict does not depend
  // on the programs installed where the test runs.
  ProgramReport FindProgram(const std::string&, const std::string& line) const override {
    ProgramReport report;
    report.arguments = SplitCommandLine(line);
    report.result = report.arguments.empty() ? ProgramReport::Result::kNothingToStart : ProgramReport::Result::kStarts;
    return report;
  }
  // Clicks are stored relative to this point: a press at screen (535, 287) becomes 535 - 435 = 100
  // and 287 - 187 = 100.
  OriginReport UnattendedOrigin() override { return {{435, 187}, "test origin"}; }
  // The last two numbers are the size, so the last pixel inside is (1279, 1023).
  std::optional<ScreenRect> Screen() const override { return ScreenRect{0, 0, 1280, 1024}; }
};

constexpr const char* kScript = "/srv/job/TUNZO2.CFG";
const std::string kFile = "250\r\nForm\r\n/opt/app --go\r\n2000\r\nabc\r\n\r\n100\r\n3\r\n4\r\n0\r\n\r\n0\r\n5\r\n6\r\n0\r\n7\r\n8\r\n";

// Runs the whole command through CheckMain, so option parsing, the printed plan and the exit code
// are covered too.
int Record(FakeRecordPlatform& platform, std::vector<std::string> arguments = {"--record"}) {
  return CheckMain(platform, "tunzo-check", arguments);
}

// The presses give (100, 100), (1, 1), (-435, -187) and (845, 837): a place left of or above the
// client origin becomes a negative number and is kept.
TEST(RecordPoints, FourClicksAreTakenWhereTheRunWouldClick) {
  FakeRecordPlatform platform;
  platform.store.files[kScript] = kFile;
  // A move before the press is passed over; each press is taken against
  // the client origin (435, 187).
  platform.watches = {{Moved(1, 1), Press(535, 287)}, {Press(436, 188)}, {Press(0, 0)}, {Press(1280, 1024)}};
  EXPECT_EQ(Record(platform), 0) << platform.errors;
  EXPECT_EQ(platform.store.files[kScript],
            "250\r\nForm\r\n/opt/app --go\r\n2000\r\n100\r\n100\r\n100\r\n1\r\n1\r\n0\r\n\r\n0\r\n-435\r\n-187\r\n0\r\n"
            "845\r\n837\r\n");
  EXPECT_EQ(platform.store.files["/srv/job/TUNZO2.CFG.bak"], kFile);
  // The run's waits and launch happen on the live desktop, in the run's
  // order, each click watched afresh; the pointer never moves or clicks.
  const CallLog expected{"sleep 250", "chdir /opt/", "start /opt/app --go", "sleep 2000", "watch", "sleep 100",
                         "watch", "watch", "watch"};  // a wait of 0 does not wait
  EXPECT_EQ(platform.log, expected);
  EXPECT_NE(platform.out.find("click 1: client (100, 100), screen (535, 287)"), std::string::npos) << platform.out;
  EXPECT_NE(platform.out.find("verdict: the run would complete"), std::string::npos) << platform.out;
}

// Each case breaks off a recording in its own way. The two stops by the person share
// kExitRecordStopped; a script that cannot be read, cannot be written or has changed meanwhile
// gives kExitFileUnchanged.
TEST(RecordPoints, NothingIsWrittenUnlessTheRecordingEnds) {
  const struct {
    const char* name;
    std::function<void(FakeRecordPlatform&)> arrange;
    int exit_code;
    // A fragment that must occur in the error text, not the whole of it.
    const char* says;
  } cases[] = {
      {"Escape at the third click",
       [](FakeRecordPlatform& p) { p.watches = {{Press(1, 1)}, {Press(2, 2)}, {Moved(3, 3), Escape()}}; },
       kExitRecordStopped, "the recording was stopped; TUNZO2.CFG is as it was"},
      {"Ctrl-C at the third click", [](FakeRecordPlatform& p) { p.watches = {{Press(1, 1)}, {Press(2, 2)}}; },
       kExitRecordStopped, "stopped"},
      {"a write that fails",
       [](FakeRecordPlatform& p) { p.store.write_error = "cannot rename the new file over x: Operation not permitted"; },
       kExitFileUnchanged, "cannot write /srv/job/TUNZO2.CFG: cannot rename"},
      {"a file that cannot be read", [](FakeRecordPlatform& p) { p.store.read_error = "Permission denied"; },
       kExitFileUnchanged, "cannot read /srv/job/TUNZO2.CFG: Permission denied; TUNZO2.CFG is as it was"},
      {"a file edited during the recording",
       [](FakeRecordPlatform& p) {
         // The edit lands during a wait, after the script was first read and before it would be
         // written, and the recording must leave it alone. The lambda refers to the platform,
         // which lives until the end of the loop's pass.
         p.desktop.on_sleep = [&p] { p.store.files[kScript] = "edited"; };
       },
       kExitFileUnchanged, "changed during the recording"},
      {"a delay the run would stop on",
       [](FakeRecordPlatform& p) { p.store.files[kScript] = "0\n\n\n2 s\n"; },
       1, "a run would stop at line 4 (the second delay): EConvertError: '2 s' is not a valid integer value"},
      {"a command given where a script exists", [](FakeRecordPlatform&) {}, 2, "exists"},
  };
  for (const auto& c : cases) {
    FakeRecordPlatform platform;
    platform.store.files[kScript] = kFile;
    platform.watches = {{Press(1, 1)}, {Press(2, 2)}, {Press(3, 3)}, {Press(4, 4)}};
    // Comes after the defaults so that a case can override the file and the clicks.
    c.arrange(platform);
    // Taken after arrange, since a case may set up a file of its own, as the delay case does.
    const std::map<std::string, std::string> before = platform.store.files;
    // The expected code 2 doubles as the mark of the case that passes a command; another case
    // expecting 2 would get the command as well.
    const int exit_code = Record(platform, c.exit_code == 2 ? std::vector<std::string>{"--record", "xterm"}
                                                           : std::vector<std::string>{"--record"});
    EXPECT_EQ(exit_code, c.exit_code) << c.name << "\n" << platform.errors;
    EXPECT_NE(platform.errors.find(c.says), std::string::npos) << c.name << "\n" << platform.errors;
    EXPECT_EQ(platform.store.writes, 0) << c.name;
    // The edited file is left out because it changes after the snapshot; there the count of writes
    // shows that nothing was stored. The failing read and write share its exit code but set no
    // on_sleep, so they are still compared.
    if (c.exit_code != kExitFileUnchanged || !platform.desktop.on_sleep) {
      EXPECT_EQ(platform.store.files, before) << c.name;
    }
  }
}

// The old record says no window for all four clicks, so clicks 2 and 4 prove that the windows seen
// replaced it, while its wait of 5 survives.
TEST(RecordPoints, TheWindowsUnderThePointsAreWrittenBeside) {
  FakeRecordPlatform platform;
  platform.store.files[kScript] = kFile;
  // A wait a person set in the old file is kept; the rest is what was seen.
  platform.store.files["/srv/job/TUNZO2.WIN"] =
      "Tunzo windows 1\nwait: 5\nclick 1: no window\nclick 2: no window\nclick 3: no window\nclick 4: no window\n";
  platform.desktop.screen = ScreenFacts{1280, 1024, 96, {}};
  // Places from x = 500 on are bare, and 499 tests the last column with a window. The title
  // carries x, so a recorded title tells which press it came from.
  platform.desktop.window_at = [](ScreenPoint point) -> std::optional<WindowFacts> {
    if (point.x >= 500) return std::nullopt;
    return WindowFacts{"Gedit", "notes " + std::to_string(point.x), 9, "/usr/bin/gedit", std::nullopt};
  };
  platform.watches = {{Press(535, 287)}, {Press(436, 188)}, {Press(1, 2)}, {Press(499, 0)}};
  EXPECT_EQ(Record(platform), 0) << platform.errors;
  // Read back with the program's own reader, so the test fixes the meaning of the record and not
  // its layout.
  const auto read = ReadWindowRecord(platform.store.files["/srv/job/TUNZO2.WIN"]);
  ASSERT_TRUE(std::holds_alternative<WindowRecord>(read)) << platform.store.files["/srv/job/TUNZO2.WIN"];
  const WindowRecord& record = std::get<WindowRecord>(read);
  EXPECT_EQ(record.wait_seconds, 5);
  EXPECT_EQ(record.screen, platform.desktop.screen);
  EXPECT_TRUE(record.clicks[0].desktop);
  EXPECT_EQ(record.clicks[1], (RecordedWindow{false, "Gedit", "/usr/bin/gedit", "notes 436"}));
  EXPECT_EQ(record.clicks[3].title, "notes 499");
  EXPECT_NE(platform.out.find("click 1: client (100, 100), screen (535, 287), no window (the desktop)"),
            std::string::npos)
      << platform.out;
  EXPECT_NE(platform.out.find("wrote the windows under them into /srv/job/TUNZO2.WIN"), std::string::npos);

  // A recording that stops writes neither file.
  FakeRecordPlatform stopped;
  // No script exists here, so a finished recording would have made one; the empty store shows that
  // no script, backup or window record was left behind.
  stopped.watches = {{Press(1, 1)}, {Escape()}};
  EXPECT_EQ(Record(stopped, {"--record", "xterm"}), kExitRecordStopped);
  EXPECT_TRUE(stopped.store.files.empty());
}

TEST(RecordPoints, WithoutAScriptOneIsMadeThatStartsTheCommand) {
  FakeRecordPlatform platform;
  platform.watches = {{Press(445, 197)}, {Press(2, 2)}, {Press(3, 3)}, {Press(4, 4)}};
  EXPECT_EQ(Record(platform, {"--record", "xmessage -center \"Run now?\""}), 0) << platform.errors;
  // There was nothing to back up. The test uses count because operator[] would add the very entry
  // it asks about.
  EXPECT_EQ(platform.store.files.count("/srv/job/TUNZO2.CFG.bak"), 0u);
  const std::string& made = platform.store.files[kScript];
  EXPECT_EQ(made.substr(0, made.find("\n2000\n")), "0\n\nxmessage -center \"Run now?\"");
  // 445 - 435 and 197 - 187 give 10 and 10; 2 - 435 and 2 - 187 give -433 and -185.
  EXPECT_NE(made.find("\n2000\n10\n10\n1000\n-433\n-185\n"), std::string::npos) << made;
  const CallLog expected{"start xmessage -center \"Run now?\"", "sleep 2000", "watch", "sleep 1000", "watch",
                         "sleep 1000", "watch", "sleep 1000", "watch"};
  EXPECT_EQ(platform.log, expected);
}

// For tests that need just the presence of a window; the other fields keep their defaults.
WindowFacts AWindow() {
  WindowFacts window;
  window.class_name = "FakeWindow";
  return window;
}

TEST(RecordPoints, EnterTakesAPlaceWhereNoWindowStands) {
  FakeRecordPlatform platform;
  platform.store.files[kScript] = kFile;
  // Windows everywhere but the bottom-left corner.
  platform.desktop.window_at = [](ScreenPoint point) -> std::optional<WindowFacts> {
    if (point.x == 0 && point.y == 1023) return std::nullopt;
    return AWindow();
  };
  // The pointer's own place has a window and must not be taken. The click goes to the bare corner
  // (0, 1023) instead, stored as 0 - 435 = -435 and 1023 - 187 = 836.
  const PointerEvent enter{PointerEvent::Kind::kEnter, {600, 600}};
  platform.watches = {{enter}, {Press(436, 188)}, {Press(0, 0)}, {Press(1, 1)}};
  EXPECT_EQ(Record(platform), 0) << platform.errors;
  const std::string& file = platform.store.files[kScript];
  EXPECT_NE(file.find("\r\n2000\r\n-435\r\n836\r\n100\r\n"), std::string::npos) << file;
  EXPECT_NE(platform.out.find("click 1: client (-435, 836), screen (0, 1023), where no window stands now (Enter)"),
            std::string::npos) << platform.out;
  // The run's window check expects no window there.
  EXPECT_NE(platform.store.files["/srv/job/TUNZO2.WIN"].find("click 1: no window\n"), std::string::npos)
      << platform.store.files["/srv/job/TUNZO2.WIN"];
}

// The table also fixes the order of the search: bottom right comes first, and when a panel covers
// both lower corners, top right wins over top left. In the third case the corners are covered and
// just a patch 40 wide and 32 high is bare; the answer (620, 496) is its middle.
TEST(PointWithoutWindow, CornersFirstThenTheGrid) {
  const struct {
    std::function<bool(ScreenPoint)> window_at;
    std::optional<ScreenPoint> bare;
  } cases[] = {
      {[](ScreenPoint) { return false; }, ScreenPoint{1279, 1023}},           // bare: the bottom-right corner
      {[](ScreenPoint p) { return p.y > 1000; }, ScreenPoint{1279, 0}},        // a panel along the bottom
      {[](ScreenPoint p) { return !(p.x >= 600 && p.x < 640 && p.y >= 480 && p.y < 512); }, ScreenPoint{620, 496}},
      {[](ScreenPoint) { return true; }, std::nullopt},                       // a desktop window everywhere
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointWithoutWindow(ScreenRect{0, 0, 1280, 1024}, c.window_at), c.bare);
  }
  // A virtual screen whose corner lies left of and above the primary monitor's.
  EXPECT_EQ(PointWithoutWindow(ScreenRect{-1920, -176, 3200, 1200}, [](ScreenPoint) { return false; }),
            (ScreenPoint{1279, 1023}));
  // An empty rectangle has no place to offer, even with no window anywhere.
  EXPECT_EQ(PointWithoutWindow(ScreenRect{}, [](ScreenPoint) { return false; }), std::nullopt);
}

TEST(RecordPoints, EnterWhenWindowsCoverTheScreenWaitsForAClick) {
  FakeRecordPlatform platform;
  platform.store.files[kScript] = kFile;
  platform.desktop.window_at = [](ScreenPoint) -> std::optional<WindowFacts> { return AWindow(); };
  const PointerEvent enter{PointerEvent::Kind::kEnter, {600, 600}};
  // Enter and the press after it are in one entry, so the same watch must go on after the message.
  // A fresh watch would take the second entry and record (1, 1) for click 1 instead of (100, 100).
  platform.watches = {{enter, Press(535, 287)}, {Press(436, 188)}, {Press(0, 0)}, {Press(1, 1)}};
  EXPECT_EQ(Record(platform), 0) << platform.errors;
  EXPECT_NE(platform.out.find("click 1: windows cover the screen"), std::string::npos) << platform.out;
  EXPECT_NE(platform.out.find("click 1: client (100, 100)"), std::string::npos) << platform.out;
}

TEST(RecordPoints, TheShellLineIsWrittenAndShown) {
  FakeRecordPlatform platform;
  platform.watches = {{Press(1, 1)}, {Press(2, 2)}, {Press(3, 3)}, {Press(4, 4)}};
  EXPECT_EQ(Record(platform, {"--record", "--shell", "zenity --question --text \"today's?\" && touch done"}), 0)
      << platform.errors;
  // The command goes between double quotes, so its own double quotes become single ones. The
  // apostrophe in today's then has to close the single quotes, stand escaped, and open them again.
  const std::string line = "sh -c \"zenity --question --text 'today'\\''s?' && touch done\"";
  EXPECT_EQ(platform.store.files[kScript].substr(0, 3 + line.size() + 1), "0\n\n" + line + "\n");
  EXPECT_NE(platform.out.find("line 3: " + line + "\n  arguments: [\"sh\", \"-c\", "), std::string::npos)
      << platform.out;
}

// The table shows which options go together: --shell needs --record and a command, and --force
// needs --schedule. A time may have a one-digit hour but needs two-digit minutes, and 23:59 is the
// latest.
TEST(CheckOptions, RecordAndSchedule) {
  const struct {
    std::vector<std::string> arguments;
    bool valid;
  } cases[] = {
      {{"--record"}, true},
      {{"--record", "xmessage hi"}, true},
      {{"--record", "a\nb"}, false},  // line 3 would end early: every later line shifts
      {{"--record", "a\rb"}, false},
      {{"--record", "a\x1A"}, false},
      {{"--record", "--json"}, false},
      {{"--record", "a", "b"}, false},
      {{"--record", "--where"}, false},
      {{"--record", "--shell", "a && b"}, true},
      {{"--record", "--shell"}, false},  // no command
      {{"--shell", "a"}, false},
      {{"--shell"}, false},
      {{"--schedule", "7:05"}, true},
      {{"--schedule", "23:59", "--force"}, true},
      {{"--schedule", "24:00"}, false},
      {{"--schedule", "12:60"}, false},
      {{"--schedule", "1205"}, false},
      {{"--schedule", "12:5"}, false},
      {{"--schedule", " 1:05"}, false},
      {{"--schedule"}, false},
      {{"--schedule", "07:00", "dir"}, false},
      {{"--force"}, false},
      {{"--unschedule"}, true},
      {{"--unschedule", "--force"}, false},
      {{"--unschedule", "--schedule", "07:00"}, false},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto options = ParseCheckOptions(c.arguments, error);
    // A failing row is named by its last argument, so every row needs at least one.
    EXPECT_EQ(options.has_value(), c.valid) << c.arguments.back() << " " << error;
  }
  std::string error;
  // Being accepted is not enough: the values must arrive too, here a one-digit hour read as 7.
  EXPECT_EQ(ParseCheckOptions({"--schedule", "7:05"}, error)->schedule_at, (TimeOfDay{7, 5}));
  EXPECT_EQ(ParseCheckOptions({"--record", "xterm"}, error)->command, "xterm");
}

}  // namespace
}  // namespace tunzo
