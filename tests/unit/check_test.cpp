// The checker's plan, against a fake probe: what it says a run would do,
// where it would stop, and what it warns about.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "check/check_command.h"
#include "check/plan_json.h"
#include "check/plan_text.h"
#include "check/script_check.h"
#include "fakes.h"

namespace tunzo {
namespace {

// A file system of one script, folders named in a set, and programs found
// only when named in a set; a screen of 1280 x 1024, client origin (435, 187).
class FakeProbe : public CheckProbe {
 public:
  std::optional<std::string> script;
  std::optional<std::size_t> fail_read_at;
  std::vector<std::string> folders{"/opt/tools/", "/opt/tools/sub/"};
  std::vector<std::string> programs{"/opt/tools/app", "/opt/tools/sub/tool"};
  std::vector<std::string> opened;

  std::unique_ptr<ByteSource> OpenScript(const std::string& path) override {
    opened.push_back(path);
    if (!script) RaiseInOutError(2);
    auto source = std::make_unique<StringSource>(*script);
    if (fail_read_at) source->FailAt(*fail_read_at, 5);
    return source;
  }
  bool IsFolder(const std::string& path) const override { return path == "dir"; }
  std::string Join(const std::string& folder, const std::string& name) const override { return folder + "/" + name; }
  FolderRules LaunchFolderRules() const override { return kPosixFolderRules; }
  std::string CurrentDirectory() const override { return "/home/u"; }
  std::optional<std::string> EnterFolder(const std::string& cwd, const std::string& folder) const override {
    const std::string path = folder.front() == '/' ? folder : cwd + "/" + folder;
    for (const std::string& known : folders) {
      if (known == path) return path.substr(0, path.size() - 1);
    }
    return std::nullopt;
  }
  ProgramReport FindProgram(const std::string& cwd, const std::string& line) const override {
    ProgramReport report;
    report.program = line.substr(0, line.find(' '));
    const std::string path = report.program.front() == '/' ? report.program : cwd + "/" + report.program;
    for (const std::string& known : programs) {
      if (known == path) report.result = ProgramReport::Result::kFound, report.path = path;
    }
    return report;
  }
  OriginReport UnattendedOrigin() override { return {{435, 187}, "test origin"}; }
  std::optional<ScreenSize> Screen() const override { return ScreenSize{1280, 1024}; }
};

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text.append(line).append("\r\n");
  return text;
}

Plan Check(FakeProbe& probe, const std::string& script) {
  probe.script = script;
  return CheckScript(probe, "TUNZO2.CFG");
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
  EXPECT_EQ(first.entered, "/opt/tools/sub");
  ASSERT_TRUE(first.program);
  EXPECT_EQ(first.program->result, ProgramReport::Result::kFound);
  EXPECT_EQ(plan.steps[3].waited_ms, 0);  // a negative delay does not wait

  EXPECT_EQ(plan.steps[4].first_line, 5);
  EXPECT_EQ(plan.steps[4].click.client, (ClientPoint{10, 20}));
  EXPECT_EQ(plan.steps[4].click.screen, (ScreenPoint{445, 207}));
  // Off the screen: the pointer stops at its edge.
  EXPECT_EQ(plan.steps[6].click.screen, (ScreenPoint{-65, 2187}));
  EXPECT_EQ(plan.steps[6].click.lands, (ScreenPoint{0, 1023}));
  // The sum wraps around as the run's does.
  EXPECT_EQ(plan.steps[12].click.screen, (ScreenPoint{-2147483214, 187}));

  // The second launch stands where the first one left the run: its folder
  // comes from an argument and cannot be entered, the program is found
  // relative to /opt/tools/sub.
  const PlanLaunch& second = plan.steps[8].launch;
  EXPECT_EQ(second.folder, "app in/here/");
  EXPECT_FALSE(second.entered);
  EXPECT_TRUE(second.folder_from_argument);
  EXPECT_EQ(second.directory, "/opt/tools/sub");
  EXPECT_EQ(second.program->result, ProgramReport::Result::kNotFound);

  EXPECT_EQ(plan.total_wait_ms, 500);
  EXPECT_EQ(plan.launches, 2);
  EXPECT_EQ(plan.clicks, 4);
  EXPECT_FALSE(plan.lines_beyond);
}

TEST(CheckScript, WhereTheRunStops) {
  const std::string ok17[] = {"0", "", "", "0", "1", "2", "0", "3", "4", "0", "", "0", "5", "6", "0", "7", "8"};
  // The first lines of a good script, with some lines replaced.
  auto script = [&](int lines, std::map<int, std::string> replaced = {}) {
    std::string text;
    for (int n = 1; n <= lines; ++n) text += (replaced.count(n) ? replaced[n] : ok17[n - 1]) + "\n";
    return text;
  };
  const struct {
    const char* name;
    std::optional<std::string> file;
    std::string kind, message;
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
  EXPECT_TRUE(plan.steps[2].failed);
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
      {"program not found", "0\n\nnothing-here" + tail, 3, "is not found"},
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
      found = found || (warning.line == c.line && warning.text.find(c.says) != std::string::npos);
    }
    EXPECT_TRUE(found) << c.name << "\n" << PlanText(plan);
  }
  // What warns about none of these: CR LF line ends, a final Ctrl-Z, a
  // byte 0 in a title, exactly ten minutes.
  FakeProbe probe;
  const Plan quiet = Check(probe, Lines({"600000", std::string("t\0x", 3).c_str(), ""}) + "0\r\n1\r\n2\r\n\x1A");
  EXPECT_TRUE(quiet.warnings.empty()) << PlanText(quiet);
}

TEST(CheckScript, PathArgument) {
  FakeProbe probe;
  EXPECT_EQ(ScriptPathFor(probe, std::nullopt), "TUNZO2.CFG");
  EXPECT_EQ(ScriptPathFor(probe, "dir"), "dir/TUNZO2.CFG");
  EXPECT_EQ(ScriptPathFor(probe, "other.cfg"), "other.cfg");
}

TEST(PlanOutput, TextShowsControlBytesAndTheVerdict) {
  FakeProbe probe;
  const Plan plan = Check(probe, std::string("1\x1A\n\tTab\n\n0\n1\n2\nx\n"));
  const std::string text = PlanText(plan);
  EXPECT_NE(text.find("\"\\x09Tab\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"1\" ^Z"), std::string::npos) << text;
  EXPECT_NE(text.find("verdict: the run would stop at line 7: EConvertError: 'x' is not a valid integer value.\n"),
            std::string::npos)
      << text;
}

TEST(PlanOutput, JsonStrings) {
  EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(JsonString(std::string("\0\x1A\x7F", 3)), "\"\\u0000\\u001A\\u007F\"");
  EXPECT_EQ(JsonString("caf\xC3\xA9"), "\"caf\xC3\xA9\"");                 // UTF-8 passes
  EXPECT_EQ(JsonString("caf\xE9"), "\"caf\\u00E9\"");                      // a lone Latin-1 byte does not
  EXPECT_EQ(JsonString("\xC3"), "\"\\u00C3\"");                            // nor a cut sequence
  EXPECT_EQ(JsonString("\xED\xA0\x80"), "\"\\u00ED\\u00A0\\u0080\"");      // nor a surrogate
}

TEST(CheckOptions, Parsing) {
  const struct {
    std::vector<std::string> arguments;
    bool valid;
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
  for (const auto& c : cases) {
    std::string error;
    const auto options = ParseCheckOptions(c.arguments, error);
    EXPECT_EQ(options.has_value(), c.valid) << c.arguments.size() << " " << error;
    if (options) {
      EXPECT_EQ(options->mode, c.mode);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace tunzo
