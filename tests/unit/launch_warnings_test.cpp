// The launch-line traps the checker warns about, as a table of lines.
#include <gtest/gtest.h>

#include "check/launch_warnings.h"
#include "check/plan_warnings.h"
#include "core/command_line.h"

namespace tunzo {
namespace {

// Builds the report from the line alone and looks for no file, so the tables can name programs
// that do not exist. A line without arguments becomes kNothingToStart.
ProgramReport PosixProgram(const std::string& line) {
  ProgramReport report;
  report.arguments = SplitCommandLine(line);
  report.result = report.arguments.empty() ? ProgramReport::Result::kNothingToStart : ProgramReport::Result::kStarts;
  return report;
}

// Keeps the line whole in command_line and leaves the arguments unset, where PosixProgram does the
// reverse. The report is all that tells LaunchLineWarnings which system's rules apply: "sh -c echo
// hi there" warns in the POSIX table and is silent in the Windows one.
ProgramReport WindowsProgram(const std::string& line) {
  ProgramReport report;
  report.result = ProgramReport::Result::kStarts;
  report.command_line = line;
  return report;
}

// No warnings give an empty string, which the tables rely on to tell silence from a warning.
std::string Joined(const std::vector<std::string>& warnings) {
  std::string text;
  for (const std::string& warning : warnings) text.append(warning).append("\n");
  return text;
}

TEST(LaunchWarnings, PosixLines) {
  const struct {
    const char* line;
    const char* says;  // empty: no warning
  } cases[] = {
      {R"(sh -c "printf '%s\n' \"text\"; echo $? > /tmp/rc")", "a backslash does not escape a double quote"},
      {R"(/usr/bin/app --title=\"x\")", "the program receives [\"/usr/bin/app\", \"--title=\\\\x\\\\\"]"},
      {R"(sh -c echo hi there)", "the shell runs only its command string \"echo\"; the 2 words after it become $0, $1"},
      {R"(/bin/bash -ec "echo one" two three)", "the 2 words after it"},
      {R"(dash -c "echo one" name)", ""},  // one word: the usual $0
      {R"(zsh -c "echo one")", ""},
      {R"(sh script.sh a b c)", ""},  // no -c: a script's arguments
      {R"(/opt/app/run > /tmp/log)", "\">\" outside double quotes is passed to the program as text"},
      {R"(app --in x | grep y)", "\"|\" outside"},
      {R"(app one; app two)", "\";\" outside"},
      {R"(app one && app two)", "\"&&\" outside"},
      {R"(app "a > b" "c|d" "e;f")", ""},  // quoted: the program's own text
      {R"(app --x=1&2)", ""},
      {R"(sh -c "app > /tmp/log")", ""},  // a shell reads it
      // Operators after a shell's script name or command string are its words.
      {R"(/bin/sh job.sh > log)", "\">\" after the script's name is passed to the script as an argument"},
      {R"(bash -e ./job.sh arg | tee log)", "\"|\" after the script's name"},
      {R"(sh -c "job" > log)", "\">\" after the command string becomes one of its $0, $1"},
      {R"(sh -c "job > log" name)", ""},
      {R"(sh "my job.sh" "a > b")", ""},
      // Shell syntax on a line no shell reads.
      {R"(zenity --text 'Backup done?')", "single quotes are passed to the program as text"},
      {R"(notify-send today's "it's done")", ""},  // a lone apostrophe is text; in double quotes too
      {R"(app "it's 'quoted' here")", ""},
      {R"(app --out=$HOME/log)", "\"$HOME\" is passed to the program as text"},
      {R"(app "${XDG_RUNTIME_DIR}/x")", "\"${XDG_RUNTIME_DIR}\" is passed"},
      {R"(app --when=$(date +%F))", "\"$(date +%F)\" is passed"},
      {R"(app --price=$5 US$)", ""},
      {R"(app ~/notes.txt)", "\"~/notes.txt\" is passed to the program as it is"},
      {R"(app ~alice)", "\"~alice\""},
      {R"(app a~b --x=~)", ""},
      // Shown escaped, as all outside text (bytes up to 32 separate arguments).
      {"app ~/\x7F\xC2\x9B" "x", "\"~/\\x7F\\xC2\\x9Bx\" is passed"},
      {R"(sh -c "app ~/x $HOME 'a b'")", ""},  // a shell reads them
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string warnings = Joined(LaunchLineWarnings(c.line, PosixProgram(c.line)));
    // The empty case needs its own branch: find with an empty fragment succeeds at position 0 in
    // whatever text it searches, so the check below would pass for unexpected warnings too.
    if (*c.says == '\0') {
      EXPECT_EQ(warnings, "") << c.line;
    } else {
      EXPECT_NE(warnings.find(c.says), std::string::npos) << c.line << "\n" << warnings;
    }
  }
}

TEST(LaunchWarnings, WindowsLines) {
  // Lines that start cmd, powershell or pwsh stay silent, whether the name has capitals, an
  // extension or a quoted path with blanks. A name between two percent signs is reported, while
  // the signs in --rate=5% "50%" have a blank and a quote between them and are not.
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {R"(notepad.exe > C:\log.txt)", "\">\" outside double quotes is passed to the program as text"},
      {R"(app.exe one && app.exe two)", "\"&&\" outside"},
      {R"(app.exe one; two)", ""},  // no separator on Windows
      {R"(app.exe --title=\"x\")", ""},  // the program's own rules decide
      {R"(cmd /c "app.exe > C:\log.txt")", ""},
      {R"(C:\Windows\System32\CMD.EXE /c app.exe > log.txt)", ""},
      {R"("C:\Program Files\PowerShell\7\pwsh.exe" -Command Get-Date | Out-File x)", ""},
      {R"(powershell -Command Get-Date > x)", ""},
      {R"(sh -c echo hi there)", ""},  // no POSIX shell rules on Windows
      {R"(app.exe %USERPROFILE%\notes.txt)", "\"%USERPROFILE%\" is passed to the program as text"},
      {R"(app.exe --rate=5% "50%" 'a b' ~/x $HOME)", ""},
      {R"(cmd /c "app.exe %TEMP%\x")", ""},
  };
  for (const auto& c : cases) {
    const std::string warnings = Joined(LaunchLineWarnings(c.line, WindowsProgram(c.line)));
    if (*c.says == '\0') {
      EXPECT_EQ(warnings, "") << c.line;
    } else {
      EXPECT_NE(warnings.find(c.says), std::string::npos) << c.line << "\n" << warnings;
    }
  }
}

TEST(LaunchWarnings, InThePlanAtTheLaunchLine) {
  Plan plan;
  // The reference stays valid only while no further step is added, since growth of the vector may
  // move its elements.
  PlanStep& launch = plan.steps.emplace_back();
  launch.role = Step::kLaunch;
  launch.first_line = 11;
  launch.launch.command_line = "app > log";
  // The command line must be set before this, because the report is built from it.
  launch.launch.program = PosixProgram(launch.launch.command_line);
  const std::vector<PlanWarning> warnings = PlanWarnings(plan);
  // An assertion that ends the test, since the next check would read past the end of an empty
  // list.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].line, 11);
  // A warning does not make the plan an erroneous one.
  EXPECT_EQ(plan.error, std::nullopt);
}

}  // namespace
}  // namespace tunzo
