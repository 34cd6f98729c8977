#include "app/unattended_report.h"

#include <gtest/gtest.h>

#include "app/run_modes.h"
#include "fakes.h"

namespace tunzo {
namespace {

TEST(LineRoleTest, EveryLineOfTheScript) {
  const char* const kRoles[] = {
      "the first delay",  "the window title", "command line of the first program", "the second delay",
      "X of the first click", "Y of the first click", "the third delay", "X of the second click",
      "Y of the second click", "the fourth delay", "command line of the second program", "the fifth delay",
      "X of the third click", "Y of the third click", "the sixth delay", "X of the fourth click",
      "Y of the fourth click",
  };
  for (int line = 1; line <= 17; ++line) EXPECT_EQ(LineRole(line), kRoles[line - 1]) << line;
  EXPECT_EQ(LineRole(0), "");
  EXPECT_EQ(LineRole(18), "");
}

TEST(NoBoxRequestedTest, ValuesThatAskAndValuesThatDoNot) {
  const struct {
    std::optional<std::string> value;
    bool requested;
  } cases[] = {
      {std::nullopt, false}, {"", false},    {"0", false},  {"no", false},  {"NO", false},
      {"false", false},      {"False", false}, {"off", false}, {"OFF", false}, {"1", true},
      {"yes", true},         {"true", true}, {"on", true},  {"2", true},   {" 0", true},
      {"0 ", true},          {"nope", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NoBoxRequested(c.value), c.requested) << (c.value ? "[" + *c.value + "]" : "unset");
  }
}

TEST(ReportContextTest, SaysWhereTheErrorArose) {
  const FolderRules windows{"\\:"};
  const struct {
    ScriptPlace place;
    bool not_found;
    FolderRules rules;
    const char* context;
  } cases[] = {
      {{"/srv/job", true, 5}, false, kPosixFolderRules, "tunzo: in /srv/job/TUNZO2.CFG, line 5 (X of the first click)"},
      {{"/srv/job", true, 6}, false, kPosixFolderRules, "tunzo: in /srv/job/TUNZO2.CFG, line 6 (Y of the first click)"},
      {{"/", true, 1}, false, kPosixFolderRules, "tunzo: in /TUNZO2.CFG, line 1 (the first delay)"},
      {{"C:\\jobs", true, 12}, false, windows, "tunzo: in C:\\jobs\\TUNZO2.CFG, line 12 (the fifth delay)"},
      {{"C:\\", true, 17}, false, windows, "tunzo: in C:\\TUNZO2.CFG, line 17 (Y of the fourth click)"},
      {{"/srv/job", false, 0}, true, kPosixFolderRules, "tunzo: looked for TUNZO2.CFG in /srv/job, the current directory"},
      {{"/srv/job", false, 0}, false, kPosixFolderRules, "tunzo: while opening /srv/job/TUNZO2.CFG"},
      // A folder the system could not name, and outside text escaped.
      {{"", true, 3}, false, kPosixFolderRules, "tunzo: in TUNZO2.CFG, line 3 (command line of the first program)"},
      {{"", false, 0}, true, kPosixFolderRules,
       "tunzo: looked for TUNZO2.CFG in the current directory, whose path the system could not give"},
      {{"/tmp/\x1b]0;x\a\n", true, 2}, false, kPosixFolderRules,
       "tunzo: in /tmp/\\x1B]0;x\\x07\\x0A/TUNZO2.CFG, line 2 (the window title)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportContext(c.place, c.not_found, c.rules), c.context);
  }
}

TEST(PrintedReportTest, LinesEscapedAndEndedThenTheContext) {
  const std::string box = "Exception EConvertError in module tunzo at 00000010.\r\n'a\x1b[2Jb' is not.\r\n";
  EXPECT_EQ(PrintedReport(box, "tunzo: in /x/TUNZO2.CFG, line 1 (the first delay)", "\n"),
            "Exception EConvertError in module tunzo at 00000010.\n'a\\x1B[2Jb' is not.\n"
            "tunzo: in /x/TUNZO2.CFG, line 1 (the first delay)\n");
  EXPECT_EQ(PrintedReport(box, "", "\r\n"),
            "Exception EConvertError in module tunzo at 00000010.\r\n'a\\x1B[2Jb' is not.\r\n");
  // A report cut by the length limit: its last line is ended all the same.
  EXPECT_EQ(PrintedReport("head\r\n'7777", "ctx", "\n"), "head\n'7777\nctx\n");
  // A line feed of the text's own is no line end of the box's.
  EXPECT_EQ(PrintedReport("a\nb\r\n", "", "\n"), "a\\x0Ab\n");
  // The headline comes first, the box's exact text after it.
  EXPECT_EQ(PrintedReport(box, "ctx", "\r\n", "tunzo: /x/TUNZO2.CFG line 1 (the first delay): 'ab' is not"),
            "tunzo: /x/TUNZO2.CFG line 1 (the first delay): 'ab' is not\r\n"
            "Exception EConvertError in module tunzo at 00000010.\r\n'a\\x1B[2Jb' is not.\r\nctx\r\n");
}

TEST(ReportHeadlineTest, WhereAndWhatInOneLine) {
  const FolderRules windows{"\\:"};
  const struct {
    ScriptPlace place;
    FolderRules rules;
    const char* message;
    const char* headline;
  } cases[] = {
      {{"/srv/job", true, 16}, kPosixFolderRules, "'19O' is not a valid integer value",
       "tunzo: /srv/job/TUNZO2.CFG line 16 (X of the fourth click): '19O' is not a valid integer value"},
      {{"C:\\jobs", true, 6}, windows, "'oops' is not a valid integer value",
       "tunzo: C:\\jobs\\TUNZO2.CFG line 6 (Y of the first click): 'oops' is not a valid integer value"},
      // Not opened: the path alone; the message's own full stop goes.
      {{"/srv/job", false, 0}, kPosixFolderRules, "File not found", "tunzo: /srv/job/TUNZO2.CFG: File not found"},
      {{"/srv/job", false, 0}, kPosixFolderRules, "Gone.", "tunzo: /srv/job/TUNZO2.CFG: Gone"},
      {{"", true, 2}, kPosixFolderRules, "x", "tunzo: TUNZO2.CFG line 2 (the window title): x"},
      // Outside text escaped, in the path and in the message alike.
      {{"/tmp/\x1b]0;x\a", true, 5}, kPosixFolderRules, "'a\x1b[2J\nb' is not a valid integer value",
       "tunzo: /tmp/\\x1B]0;x\\x07/TUNZO2.CFG line 5 (X of the first click): "
       "'a\\x1B[2J\\x0Ab' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportHeadline(ScriptWhere(c.place, c.rules), c.message), c.headline);
  }
  EXPECT_EQ(ReportHeadline("", "out of memory."), "tunzo: out of memory");
}

// A message of a thousand digits (or a 200 MB line's named start): the
// headline keeps its start and the end that says what went wrong, within a
// bounded length, and never splits a UTF-8 character at either cut.
TEST(ReportHeadlineTest, ALongMessageKeepsItsStartAndEnd) {
  const std::string digits = std::string("'").append(5000, '7').append("' is not a valid integer value.");
  const std::string headline = ReportHeadline("/j/TUNZO2.CFG line 1 (the first delay)", digits);
  EXPECT_LE(headline.size(), 300u);
  EXPECT_TRUE(headline.starts_with("tunzo: /j/TUNZO2.CFG line 1 (the first delay): '7777")) << headline;
  EXPECT_TRUE(headline.ends_with("7777' is not a valid integer value")) << headline;
  EXPECT_NE(headline.find("7..."), std::string::npos) << headline;
  // Two-byte characters across both cuts: whole characters only.
  std::string umlauts;
  for (int i = 0; i < 400; ++i) umlauts += "\xC3\xBC";
  const std::string cut = ReportHeadline("", std::string("'").append(umlauts).append("' is not a valid integer value"));
  EXPECT_EQ(cut.find("\\x"), std::string::npos) << cut;
  EXPECT_LE(cut.size(), 300u);
  // Just short enough: left whole.
  const std::string whole(183, 'a');
  EXPECT_EQ(ReportHeadline("", whole), std::string("tunzo: ").append(whole));
  EXPECT_NE(ReportHeadline("", whole + "a").find("..."), std::string::npos);
}

TEST(LoggedReportTest, TheBoxsTextThenTheContext) {
  EXPECT_EQ(LoggedReport("Exception E in module m at 00000000.\r\nx.\r\n", "tunzo: in C:\\j\\TUNZO2.CFG, line 5 (X of the first click)"),
            "Exception E in module m at 00000000.\r\nx.\r\ntunzo: in C:\\j\\TUNZO2.CFG, line 5 (X of the first click)\r\n");
  // Cut short by the length limit: the context still starts its own line.
  EXPECT_EQ(LoggedReport("head\r\n'777", "ctx"), "head\r\n'777\r\nctx\r\n");
  EXPECT_EQ(LoggedReport("a\r\n", ""), "a\r\n");
}

class UnattendedRouteTest : public ::testing::Test {
 protected:
  CallLog log;
  FakeShell shell{log};
  static constexpr char kBox[] = "Exception E in module m at 00000000.\r\nx.\r\n";
};

TEST_F(UnattendedRouteTest, BoxWhereSomeoneCanSeeIt) {
  ReportUnattendedError(shell, kBox, "ctx");
  EXPECT_EQ(log, CallLog{std::string("unattended box ") + kBox});
  EXPECT_EQ(shell.standard_error, "Exception E in module m at 00000000.\nx.\nctx\n");
  shell.environment["TUNZO_NO_BOX"] = "0";
  ReportUnattendedError(shell, kBox, "ctx");
  EXPECT_EQ(log.back(), std::string("unattended box ") + kBox);
}

TEST_F(UnattendedRouteTest, LoggedInsteadWhereNobodyCanSeeItOrNoBoxIsAskedFor) {
  shell.desktop_visible = false;
  ReportUnattendedError(shell, kBox, "ctx");
  shell.desktop_visible = true;
  shell.environment["TUNZO_NO_BOX"] = "1";
  ReportUnattendedError(shell, kBox, "ctx");
  const std::string logged = std::string("event log ") + kBox + "ctx\r\n";
  EXPECT_EQ(log, (CallLog{logged, logged}));
  EXPECT_EQ(shell.standard_error, "Exception E in module m at 00000000.\nx.\nctx\n"
                                  "Exception E in module m at 00000000.\nx.\nctx\n");
}

// The whole run: the context names the line whose text failed, in the
// folder the run started in, whatever a launch did to the directory since.
TEST(UnattendedContextTest, NamesTheLineThatFailed) {
  const struct {
    const char* script;
    const char* context;
    const char* headline;
  } cases[] = {
      {nullptr, "tunzo: looked for TUNZO2.CFG in /srv/job, the current directory",
       "tunzo: /srv/job/TUNZO2.CFG: File not found"},
      {"", "tunzo: in /srv/job/TUNZO2.CFG, line 1 (the first delay)",
       "tunzo: /srv/job/TUNZO2.CFG line 1 (the first delay): '' is not a valid integer value"},
      {"0\n\n/opt/app/run\n0\nbadX\nbadY\n", "tunzo: in /srv/job/TUNZO2.CFG, line 6 (Y of the first click)",
       "tunzo: /srv/job/TUNZO2.CFG line 6 (Y of the first click): 'badY' is not a valid integer value"},
      {"0\n\n\n0\nbadX\n7\n", "tunzo: in /srv/job/TUNZO2.CFG, line 5 (X of the first click)",
       "tunzo: /srv/job/TUNZO2.CFG line 5 (X of the first click): 'badX' is not a valid integer value"},
      {"0\n\n\n0\n1\n2\n0\n3\n4\n0\n\n0\n5\n6\n0\n7\n", "tunzo: in /srv/job/TUNZO2.CFG, line 17 (Y of the fourth click)",
       "tunzo: /srv/job/TUNZO2.CFG line 17 (Y of the fourth click): '' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    CallLog log;
    RecordingDesktop desktop{log};
    FakeShell shell{log};
    if (c.script != nullptr) desktop.script = c.script;
    EXPECT_EQ(RunApplication(shell, desktop, {"/O"}), 1);
    const std::string& printed = shell.standard_error;
    const std::size_t last_line = printed.rfind('\n', printed.size() - 2) + 1;
    EXPECT_EQ(printed.substr(last_line), std::string(c.context) + "\n") << (c.script ? c.script : "no file");
    EXPECT_EQ(printed.substr(0, printed.find('\n')), c.headline) << (c.script ? c.script : "no file");
  }
}

TEST(UnattendedContextTest, AReadErrorNamesTheLineBeingRead) {
  CallLog log;
  RecordingDesktop desktop{log};
  FakeShell shell{log};
  desktop.script = "0\r\ntitle\r\n";
  desktop.fail_read_at = 5;  // line 1 reads whole, line 2 fails after "ti"
  EXPECT_EQ(RunApplication(shell, desktop, {"/O"}), 1);
  EXPECT_NE(shell.standard_error.find("tunzo: in /srv/job/TUNZO2.CFG, line 2 (the window title)\n"), std::string::npos)
      << shell.standard_error;
}

}  // namespace
}  // namespace tunzo
