// The launch line the recorder writes for a shell command: the run's own
// splitting must hand the shell a string that means what the command meant.
#include "check/shell_launch_line.h"

#include <gtest/gtest.h>

#include "check/check_arguments.h"
#include "core/command_line.h"

namespace tunzo {
namespace {

TEST(ShellLaunchLine, PosixCommands) {
  const struct {
    const char* command;
    const char* line;
  } cases[] = {
      // Double-quoted words without expansions become single-quoted ones.
      {R"(zenity --question --text "Is today's backup done?" && touch done)",
       R"(sh -c "zenity --question --text 'Is today'\''s backup done?' && touch done")"},
      {R"(xmessage -center 'Proceed?' > /tmp/answer.txt)", R"(/bin/sh -c "xmessage -center 'Proceed?' > /tmp/answer.txt")"},
      {R"(printf "[%s]\n" --x="a  b"c back\ slash)", R"(sh -c "printf '[%s]\n' --x='a  b'c back\ slash")"},
      {R"(echo "a\\b \$x \`q\` \z")", R"(sh -c "echo 'a\b $x `q` \z'")"},
      {R"(echo "" x)", R"(sh -c "echo '' x")"},
      // Anything else is handed over encoded, exactly.
      {R"x(echo "$HOME")x",
       R"x(sh -c "set -f; IFS=; eval $(printf %b 'unset IFS; set +f; echo \0042$HOME\0042')")x"},
      {R"(echo \"x\" 'say "hi"')",
       R"x(sh -c "set -f; IFS=; eval $(printf %b 'unset IFS; set +f; echo \0134\0042x\0134\0042 \0047say \0042hi\0042\0047')")x"},
      {R"x(echo "`date`")x", R"x(sh -c "set -f; IFS=; eval $(printf %b 'unset IFS; set +f; echo \0042`date`\0042')")x"},
      {R"x(echo $"x")x", R"x(sh -c "set -f; IFS=; eval $(printf %b 'unset IFS; set +f; echo $\0042x\0042')")x"},
      {R"x(echo "open)x", R"x(sh -c "set -f; IFS=; eval $(printf %b 'unset IFS; set +f; echo \0042open')")x"},
  };
  for (const auto& c : cases) {
    std::string why_not;
    const std::optional<ShellLaunchLine> made = MakeShellLaunchLine(c.command, LaunchShell::kPosix, why_not);
    ASSERT_TRUE(made) << c.command << ": " << why_not;
    EXPECT_EQ(made->line, c.line) << c.command;
    const std::vector<std::string> arguments = SplitCommandLine(made->line);
    ASSERT_EQ(arguments.size(), 3u) << made->line;
    EXPECT_EQ(arguments[2], made->shell_command);
  }
}

TEST(ShellLaunchLine, WindowsHandsCmdTheCommandAsItIs) {
  std::string why_not;
  const auto made = MakeShellLaunchLine(R"("C:\Tools\my app.exe" /x "a b" && echo 50% > C:\log.txt)",
                                        LaunchShell::kWindows, why_not);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->line, R"(cmd /s /c ""C:\Tools\my app.exe" /x "a b" && echo 50% > C:\log.txt")");
  EXPECT_EQ(ShellLineText(*made, LaunchShell::kWindows),
            "line 3: " + made->line + "\n  cmd runs: \"C:\\Tools\\my app.exe\" /x \"a b\" && echo 50% > C:\\log.txt\n");
}

TEST(ShellLaunchLine, WhatLineThreeCannotHold) {
  using namespace std::string_literals;
  for (const std::string& command : {""s, "  "s, "a\nb"s, "a\r"s, "a\x1A"s, "a\0b"s}) {
    for (const LaunchShell shell : {LaunchShell::kPosix, LaunchShell::kWindows}) {
      std::string why_not;
      EXPECT_FALSE(MakeShellLaunchLine(command, shell, why_not)) << command;
      EXPECT_FALSE(why_not.empty());
    }
  }
}

}  // namespace
}  // namespace tunzo

namespace tunzo {
namespace {

TEST(CheckArgumentsOfCommandLine, TheShellCommandIsTheRestOfTheLineAsWritten) {
  const struct {
    const char* line;
    std::vector<std::string> arguments;
  } cases[] = {
      {R"(TunzoCheck.exe --json "C:\My Jobs")", {"--json", R"(C:\My Jobs)"}},
      {R"("C:\Program Files\Tunzo\TunzoCheck.exe" --record --shell  "C:\My Tools\app.exe" /x "a b" && echo done> d.txt)",
       {"--record", "--shell", R"("C:\My Tools\app.exe" /x "a b" && echo done> d.txt)"}},
      {"TunzoCheck.exe --record --shell", {"--record", "--shell"}},
      {"TunzoCheck.exe --record --shell   ", {"--record", "--shell"}},
      {"TunzoCheck.exe --shell x --record", {"--shell", "x --record"}},
      {"TunzoCheck.exe", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckArgumentsOfCommandLine(c.line), c.arguments) << c.line;
  }
}

}  // namespace
}  // namespace tunzo
