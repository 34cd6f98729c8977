#include <gtest/gtest.h>

#include <algorithm>

#include <regex>

#include "app/run_modes.h"
#include "fakes.h"
#include "output_files_fake.h"
#include "trace/click_pictures.h"
#include "trace/trace_record.h"
#include "trace/trace_setting.h"
#include "trace/trace_setup.h"

namespace tunzo {
namespace {

TEST(TraceSettingTest, FollowsGitsConventionAndRefusesRelativePaths) {
  struct Case {
    std::optional<std::string> value;
    PathStyle style;
    TraceTarget target;
  };
  const Case cases[] = {
      {std::nullopt, PathStyle::kPosix, TraceTarget::kOff},
      {"", PathStyle::kPosix, TraceTarget::kOff},
      {"0", PathStyle::kPosix, TraceTarget::kOff},
      {"FALSE", PathStyle::kPosix, TraceTarget::kOff},
      {"1", PathStyle::kPosix, TraceTarget::kStandardError},
      {"True", PathStyle::kWindows, TraceTarget::kStandardError},
      {"/var/log/tunzo.trace", PathStyle::kPosix, TraceTarget::kFile},
      {"trace.log", PathStyle::kPosix, TraceTarget::kNotAbsolute},
      {"2", PathStyle::kPosix, TraceTarget::kNotAbsolute},  // no file descriptors
      {"C:\\logs\\t.txt", PathStyle::kPosix, TraceTarget::kNotAbsolute},
      {"C:\\logs\\t.txt", PathStyle::kWindows, TraceTarget::kFile},
      {"c:/logs/t.txt", PathStyle::kWindows, TraceTarget::kFile},
      {"\\\\server\\share\\t.txt", PathStyle::kWindows, TraceTarget::kFile},
      {"C:t.txt", PathStyle::kWindows, TraceTarget::kNotAbsolute},  // relative to the drive's folder
      {"\\logs\\t.txt", PathStyle::kWindows, TraceTarget::kNotAbsolute},  // on the current drive
  };
  for (const Case& c : cases) {
    const TraceSetting setting = ReadTraceSetting(c.value, c.style);
    EXPECT_EQ(setting.target, c.target) << c.value.value_or("(unset)");
    if (c.target == TraceTarget::kFile) {
      EXPECT_EQ(setting.path, *c.value);
    }
  }
}

TEST(TraceRecordTest, FieldsAreNamedAndTextsQuotedAndEscaped) {
  EXPECT_EQ(MillisecondsText(0), "0.000");
  EXPECT_EQ(MillisecondsText(5), "0.005");
  EXPECT_EQ(MillisecondsText(1502250), "1502.250");
  EXPECT_EQ(MillisecondsText(-1), "-0.001");

  const TraceRecord record = TraceRecord(1502250, "click")
                                 .Lines(5, 6)
                                 .Point("client", -20, 30)
                                 .Text("title", "say \"hi\" C:\\x")
                                 .Text("class", "\x1b]0;owned\x07 caf\xc3\xa9 \xff")
                                 .Number("pid", 42);
  EXPECT_EQ(record.Line(),
            "trace 1502.250 click lines=5-6 client=(-20,30) title=\"say \\\"hi\\\" C:\\\\x\" "
            "class=\"\\x1B]0;owned\\x07 caf\xc3\xa9 \\xFF\" pid=42");
  EXPECT_EQ(TraceRecord(0, "wait").Lines(4, 4).Line(), "trace 0.000 wait line=4");
}

// A desktop that names a window under every point.
class WindowedDesktop : public RecordingDesktop {
 public:
  using RecordingDesktop::RecordingDesktop;
  std::optional<WindowFacts> TopLevelWindowAt(ScreenPoint) override {
    return WindowFacts{"ClickRecorder", "Click recorder", 4242, "/opt/rec", std::nullopt, true};  // the window's word, as on X11
  }
  std::optional<std::int64_t> LastStartedProcessId() const override { return 77; }
};

class LinesSink : public TraceSink {
 public:
  std::vector<std::string> lines;
  void WriteLine(std::string_view record) override { lines.emplace_back(record); }
};

class TracedRunTest : public ::testing::Test {
 protected:
  // The run's records without their times.
  std::vector<std::string> Run(const std::string& script, int expected_exit_code) {
    desktop.script = script;
    RunTrace traced(desktop, &sink, {"0.1.0", ":7", {0, 0, 1280, 1024}});
    EXPECT_EQ(RunApplication(shell, desktop, {"/O"}, &traced), expected_exit_code);
    std::vector<std::string> records;
    const std::regex time("^trace [0-9]+\\.[0-9]{3} ");
    for (const std::string& line : sink.lines) {
      EXPECT_TRUE(std::regex_search(line, time)) << line;
      records.push_back(std::regex_replace(line, time, ""));
    }
    return records;
  }

  CallLog log;
  WindowedDesktop desktop{log};
  FakeShell shell{log};
  LinesSink sink;
};

TEST_F(TracedRunTest, EveryStepGetsOneRecordInOrder) {
  desktop.refused_starts["missing"] = "No such file or directory";
  const auto records =
      Run("5\nA \"title\"\n/opt/prog a b\n0\n1\n2\n-3\n-3\n4\n0\nmissing\n0\n5\n6\n0\n7\n8\n", 0);
  const std::vector<std::string> expected = {
      "start version=\"0.1.0\" display=\":7\" screen_width=1280 screen_height=1024 script=\"/srv/job/TUNZO2.CFG\"",
      "wait line=1 asked_ms=5 waited_ms=",  // then what was measured
      "title line=2 text=\"A \\\"title\\\"\"",
      "launch line=3 command=\"/opt/prog a b\" folder=\"/opt/\" pid=77",
      "wait line=4 asked_ms=0 waited_ms=0.000",
      "click lines=5-6 client=(1,2) screen=(438,189) class=\"ClickRecorder\" title=\"Click recorder\" pid=4242 "
      "program=\"/opt/rec\" claimed_by=\"window\"",
      "wait line=7 asked_ms=-3 waited_ms=0.000",
      "click lines=8-9 client=(-3,4) screen=(434,191) class=",
      "wait line=10 asked_ms=0 waited_ms=0.000",
      "launch line=11 command=\"missing\" folder=\"/opt/\" failed=\"No such file or directory\"",
      "wait line=12 asked_ms=0 waited_ms=0.000",
      "click lines=13-14 client=(5,6) screen=(442,193) class=",
      "wait line=15 asked_ms=0 waited_ms=0.000",
      "click lines=16-17 client=(7,8) screen=(444,195) class=",
      "end exit_code=0",
  };
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(records[i].starts_with(expected[i])) << records[i] << "\nexpected: " << expected[i];
  }
}

// The folder's last character is a double-byte one whose second byte is
// 0x5C, "\": no separator, so one is written before the file's name.
TEST_F(TracedRunTest, TheScriptIsNamedInAFolderThatEndsInADoubleByteCharacter) {
  desktop.folder_rules = {"\\:", [](unsigned char byte) { return byte == 0x81; }};
  desktop.current_directory = "C:\\\x81\\";
  const auto records = Run("0\n\n\n0\n107 \n2\n", 1);
  ASSERT_FALSE(records.empty());
  EXPECT_NE(records.front().find(R"(script="C:\\\x81\\\\TUNZO2.CFG")"), std::string::npos) << records.front();
}

TEST_F(TracedRunTest, AnErrorEndsTheTraceWithItsLineAndNoRecordOfTheStepItStopped) {
  const auto records = Run("0\n\n\n0\n107 \n2\n", 1);
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[3], "launch line=3 command=\"\" folder=\"/srv/job\" failed=\"nothing to start\"");
  EXPECT_EQ(records[4], "wait line=4 asked_ms=0 waited_ms=0.000");
  EXPECT_EQ(records[5], "end exit_code=1 error=\"EConvertError: '107 ' is not a valid integer value.\" line=5");
}

TEST_F(TracedRunTest, GuardedClicksCarryTheChecksVerdictAndWait) {
  // Clicks 1 to 3 were recorded on the recorder that is under every point;
  // the fourth on the desktop, which it covers: that click is not made.
  desktop.other_files["TUNZO2.WIN"] =
      "Tunzo windows 1\nwait: 0\nclick 1: window\nclass: ClickRecorder\nclick 2: window\nclass: ClickRecorder\n"
      "click 3: window\nprogram: /opt/rec\nclick 4: no window\n";
  const auto records = Run("0\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n", 1);
  ASSERT_EQ(records.size(), 15u);
  EXPECT_TRUE(records[5].ends_with(" program=\"/opt/rec\" claimed_by=\"window\" check=\"match\" check_waited_ms=0"))
      << records[5];
  EXPECT_EQ(records[13],
            "click lines=16-17 client=(7,8) screen=(444,195) class=\"ClickRecorder\" title=\"Click recorder\" pid=4242 "
            "program=\"/opt/rec\" claimed_by=\"window\" check=\"window over the desktop\" check_waited_ms=0 not_made=1");
  EXPECT_TRUE(records[14].starts_with("end exit_code=1 error=\"EWindowCheck: The click of line 16 (the fourth click)"))
      << records[14];
  EXPECT_EQ(std::count(log.begin(), log.end(), "down"), 3);
}

TEST_F(TracedRunTest, AMissingScriptStillGivesTheStartAndTheEnd) {
  desktop.script.reset();
  RunTrace traced(desktop, &sink, {"0.1.0", ":7", {0, 0, 1280, 1024}});
  EXPECT_EQ(RunApplication(shell, desktop, {"/O"}, &traced), 1);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_NE(sink.lines[1].find(" end exit_code=1 error=\"EInOutError: File not found.\""), std::string::npos);
  EXPECT_EQ(sink.lines[1].find("line="), std::string::npos);
}

TEST(TraceSetupTest, ARefusedOrUnwritableTargetGivesOneWarningAndNoTrace) {
  CallLog log;
  RecordingDesktop desktop{log};
  FakeShell shell{log};
  FakeOutputFiles cannot_open;
  cannot_open.writable = false;
  const auto opened = [&cannot_open] { return cannot_open.calls.size(); };
  const auto facts = [] { return RunFacts{}; };

  EXPECT_EQ(StartTrace(shell, desktop, PathStyle::kPosix, cannot_open, nullptr, facts), nullptr);
  EXPECT_EQ(shell.standard_error, "");

  shell.environment["TUNZO_TRACE"] = "logs/trace";
  EXPECT_EQ(StartTrace(shell, desktop, PathStyle::kPosix, cannot_open, nullptr, facts), nullptr);
  EXPECT_EQ(shell.standard_error,
            "tunzo: TUNZO_TRACE: not an absolute path: logs/trace; the run goes on without a trace\n");
  EXPECT_EQ(opened(), 0u);

  shell.standard_error.clear();
  shell.environment["TUNZO_TRACE"] = "/root/\x1b[2Jtrace";
  EXPECT_EQ(StartTrace(shell, desktop, PathStyle::kPosix, cannot_open, nullptr, facts), nullptr);
  EXPECT_EQ(shell.standard_error,
            "tunzo: TUNZO_TRACE: cannot write to /root/\\x1B[2Jtrace (Permission denied); the run goes on without a "
            "trace\n");
  EXPECT_EQ(opened(), 1u);

  shell.standard_error.clear();
  shell.environment["TUNZO_TRACE"] = "true";
  const auto trace = StartTrace(shell, desktop, PathStyle::kPosix, cannot_open, nullptr, facts);
  ASSERT_NE(trace, nullptr);
  desktop.script = "0\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n8\n";
  EXPECT_EQ(RunApplication(shell, desktop, {"/O"}, &trace->observer()), 0);
  EXPECT_EQ(std::count(shell.standard_error.begin(), shell.standard_error.end(), '\n'), 15);
}

}  // namespace
}  // namespace tunzo

namespace tunzo {
namespace {

TEST(ClickPicturesTest, TheAreaIsCutAtTheScreensEdges) {
  struct Case {
    ScreenPoint point;
    ScreenArea area;
  };
  const Case cases[] = {
      {{640, 512}, {520, 432, 240, 160}},   // in the middle
      {{0, 0}, {0, 0, 120, 80}},            // the top-left corner
      {{1279, 1023}, {1159, 943, 121, 81}}, // the bottom-right corner
      {{1280, 10}, {0, 0, 0, 0}},           // off the screen: no picture
  };
  for (const Case& c : cases) {
    const ScreenArea area = PictureArea(c.point, 1280, 1024);
    EXPECT_EQ(std::vector<std::int32_t>({area.left, area.top, area.width, area.height}),
              std::vector<std::int32_t>({c.area.left, c.area.top, c.area.width, c.area.height}))
        << c.point.x << "," << c.point.y;
  }
}

TEST(ClickPicturesTest, TheCrosshairCoversThePointAndStopsAtTheEdges) {
  Picture picture{5, 4, std::vector<std::uint8_t>(5 * 4 * 3, 0)};
  DrawCrosshair(picture, 0, 3);  // a corner: arms reach out of the picture
  const auto at = [&picture](int x, int y) {
    return std::vector<std::uint8_t>(picture.rgb.begin() + (y * 5 + x) * 3, picture.rgb.begin() + (y * 5 + x) * 3 + 3);
  };
  const std::vector<std::uint8_t> crosshair(std::begin(kCrosshairRgb), std::end(kCrosshairRgb));
  EXPECT_EQ(at(0, 3), crosshair);
  EXPECT_EQ(at(4, 3), crosshair);
  EXPECT_EQ(at(0, 0), crosshair);
  EXPECT_EQ(at(1, 2), std::vector<std::uint8_t>(3, 0));
}

}  // namespace
}  // namespace tunzo
