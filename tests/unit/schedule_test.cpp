// The scheduled job's units: names, escaping and text.
#include <gtest/gtest.h>

#include "check/schedule_flow.h"
#include "check/systemd_units.h"
#include "check/task_xml.h"
#include "check/time_of_day.h"

namespace tunzo {
namespace {

TEST(TimeOfDay, ParsedAndShown) {
  EXPECT_EQ(ParseTimeOfDay("0:00"), (TimeOfDay{0, 0}));
  EXPECT_EQ(ParseTimeOfDay("23:59"), (TimeOfDay{23, 59}));
  for (const char* bad : {"24:00", "7:60", "7", "7:5", "007:00", ":00", "7:00 ", "-1:00", "a:bc", ""}) {
    EXPECT_FALSE(ParseTimeOfDay(bad)) << bad;
  }
  EXPECT_EQ(TimeOfDayText({7, 5}), "07:05");
}

TEST(JobUnits, NamesHoldSafeCharactersOnly) {
  const struct {
    const char* folder;
    const char* name;
  } cases[] = {
      {"/home/ann/tunzo-jobs/nightly", "tunzo-nightly"},
      {"/srv/my job/", "tunzo-my_job"},
      {"/srv/a.b-c_d", "tunzo-a.b-c_d"},
      {"/srv/$x;y\\z@w", "tunzo-_x_y_z_w"},
      {"/srv/\xc3\xa9t\xc3\xa9", "tunzo-__t__"},
      {"/", "tunzo-root"},
  };
  for (const auto& c : cases) EXPECT_EQ(JobName(c.folder), c.name) << c.folder;
  // A folder name of 235 bytes still gives a unit file name (and the new
  // file written beside it) within 255 bytes.
  const std::string long_name = JobName("/srv/" + std::string(235, 'j'));
  EXPECT_EQ(long_name, "tunzo-" + std::string(kJobNameLimit - 6, 'j'));
}

// What systemd makes of each kind of setting: a command expands $ and %,
// an assignment only %, a path neither but loses blanks at its ends and
// runs on after a final backslash.
TEST(JobUnits, ValuesAreWrittenSoSystemdReadsThemBackExactly) {
  EXPECT_EQ(SystemdCommandWord("/opt/a b/100%$HOME\\\"x"), "\"/opt/a b/100%%$$HOME\\\\\\\"x\"");
  EXPECT_EQ(SystemdAssignment("XAUTHORITY", "/h/$x 50%\\\""), "\"XAUTHORITY=/h/$x 50%%\\\\\\\"\"");
  EXPECT_EQ(SystemdPath("/srv/50% off"), "/srv/50%% off");
  const struct {
    const char* path;
    bool writable;
  } paths[] = {
      {"/srv/job", true},          {"/srv/it's $x & 50%", true}, {"/srv/a\\b", true},
      {"/srv/job ", false},        {"/srv/job\t", false},        {"/srv/job\\", false},
      {"/srv/a\nb", false},
  };
  for (const auto& p : paths) EXPECT_EQ(!SystemdPathProblem(p.path), p.writable) << p.path;
  EXPECT_TRUE(HasControlByte("a\x7f"));
  EXPECT_FALSE(HasControlByte("/srv/\xc3\xa9"));
}

TEST(JobUnits, OnlyTheFirstLineTellsOurs) {
  const std::string mark = JobUnitMark("/srv/job");
  EXPECT_TRUE(UnitMadeFor(mark + "\n[Unit]\n", "/srv/job"));
  EXPECT_TRUE(UnitMadeFor(mark, "/srv/job"));
  EXPECT_FALSE(UnitMadeFor(mark + "\n", "/srv/jo"));
  EXPECT_FALSE(UnitMadeFor(mark + " \n", "/srv/job"));
  EXPECT_FALSE(UnitMadeFor("[Unit]\n" + mark + "\n", "/srv/job"));
  EXPECT_FALSE(UnitMadeFor("", "/srv/job"));
}

TEST(JobUnits, TheServiceRunsTheFolderUnattended) {
  JobUnitFacts facts{"/srv/50% job", "/usr/bin/tunzo", ":0", "/home/ann/.Xauthority", {6, 30}, false};
  const std::string service = JobServiceText(facts);
  for (const char* line : {"# Made by tunzo-check --schedule for the folder /srv/50% job\n",
                           "\nWorkingDirectory=/srv/50%% job\n", "\nEnvironment=\"DISPLAY=:0\"\n",
                           "\nEnvironment=\"XAUTHORITY=/home/ann/.Xauthority\"\n", "\nEnvironment=\"TUNZO_NO_BOX=1\"\n",
                           "\nEnvironment=\"TUNZO_TRACE=/srv/50%% job/tunzo-trace.txt\"\n",
                           "\nKillMode=process\n", "\nExecStart=\"/usr/bin/tunzo\" /O\n", "\nType=oneshot\n"}) {
    EXPECT_NE(service.find(line), std::string::npos) << line << "\n" << service;
  }
  EXPECT_EQ(service.rfind("# Made by", 0), 0u);  // the mark is the first line
  EXPECT_EQ(service.find("TUNZO_SHOTS"), std::string::npos);
  facts.xauthority.reset();
  facts.shots = true;
  EXPECT_EQ(JobServiceText(facts).find("XAUTHORITY"), std::string::npos);
  EXPECT_NE(JobServiceText(facts).find("\nEnvironment=\"TUNZO_SHOTS=/srv/50%% job/tunzo-shots\"\n"), std::string::npos);
  const std::string timer = JobTimerText(facts);
  EXPECT_EQ(timer.rfind(JobUnitMark(facts.folder) + "\n", 0), 0u);
  EXPECT_NE(timer.find("\nOnCalendar=*-*-* 06:30:00\n"), std::string::npos) << timer;
  EXPECT_NE(timer.find("\nWantedBy=timers.target\n"), std::string::npos) << timer;
}

// /bin/sh reads each value between single quotes; cron takes \\% for a %
// and ends the command at any other %.
TEST(JobUnits, TheCrontabLineQuotesForTheShellAndCron) {
  const JobUnitFacts facts{"/srv/it's 50%\\", "/opt/t/tunzo", ":0", std::nullopt, {6, 5}, true};
  EXPECT_EQ(JobCrontabLine(facts),
            "5 6 * * * cd '/srv/it'\\''s 50'\\%'\\' && DISPLAY=':0' TUNZO_NO_BOX='1' "
            "TUNZO_TRACE='/srv/it'\\''s 50'\\%'\\/tunzo-trace.txt' TUNZO_SHOTS='/srv/it'\\''s 50'\\%'\\/tunzo-shots' "
            "'/opt/t/tunzo' /O 2>>tunzo.log");
}

}  // namespace
}  // namespace tunzo

namespace tunzo {
namespace {

TEST(TaskXml, DailyOnlyWhenLoggedOnThroughCmdWithItsLog) {
  const TaskFacts facts{R"(C:\Jobs\R&D <night>)", R"(C:\Program Files\Tunzo\Tunzo.exe)", {6, 30}};
  EXPECT_EQ(TaskArguments(facts.program),
            R"(/d /c "set TUNZO_NO_BOX=1&& set "TUNZO_TRACE=%CD%\tunzo-trace.txt"&& (echo %DATE% %TIME%)>>tunzo.log&& "C:\Program Files\Tunzo\Tunzo.exe" /O 2>>tunzo.log")");
  EXPECT_NE(TaskArguments(facts.program, true).find(R"(&& set "TUNZO_SHOTS=%CD%\tunzo-shots"&& (echo)"),
            std::string::npos);
  const std::string xml = TaskXml(facts);
  for (const char* part : {
           "<Description>Made by TunzoCheck --schedule for the folder C:\\Jobs\\R&amp;D &lt;night&gt;</Description>",
           "<StartBoundary>2000-01-01T06:30:00</StartBoundary>", "<DaysInterval>1</DaysInterval>",
           "<LogonType>InteractiveToken</LogonType>", "<Command>cmd.exe</Command>",
           "<Arguments>/d /c &quot;set TUNZO_NO_BOX=1&amp;&amp; set &quot;TUNZO_TRACE=%CD%\\tunzo-trace.txt&quot;"
           "&amp;&amp; (echo %DATE% %TIME%)&gt;&gt;tunzo.log&amp;&amp; "
           "&quot;C:\\Program Files\\Tunzo\\Tunzo.exe&quot; /O 2&gt;&gt;tunzo.log&quot;</Arguments>",
           "<WorkingDirectory>C:\\Jobs\\R&amp;D &lt;night&gt;</WorkingDirectory>"}) {
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
  }
  EXPECT_EQ(XmlEscaped("a'b\"c"), "a&apos;b&quot;c");
}

TEST(TaskXml, EntitiesAreDecoded) {
  EXPECT_EQ(XmlDecoded("R&amp;D &lt;a&gt; &quot;x&quot; it&apos;s &#38;&#x26;&#X41;"), "R&D <a> \"x\" it's &&A");
  for (const char* kept : {"&", "a & b", "&unknown;", "&#;", "&#x;", "&#0;", "&#233;", "&#99999999;", "&amp", "&;"}) {
    EXPECT_EQ(XmlDecoded(kept), kept);
  }
}

// The folder the task was made for, read back from the XML as a scheduler
// stores it: some escape only & and <, some every character they may.
TEST(TaskXml, TheStoredTaskIsReadBack) {
  const TaskFacts facts{"C:\\Jobs\\it's R&D <\xe9t\xe9> night", "C:\\T\\Tunzo.exe", {6, 30}, false};
  const std::string made = TaskXml(facts);
  std::string literal = made;  // ' and " kept as themselves
  for (const char* entity : {"&apos;", "&quot;"}) {
    for (std::size_t at; (at = literal.find(entity)) != std::string::npos;) {
      literal.replace(at, std::string(entity).size(), entity[1] == 'a' ? "'" : "\"");
    }
  }
  const std::string prefixed = "<?xml version=\"1.0\"?><t:Task xmlns:t=\"x\"><t:RegistrationInfo><!-- <Description>no"
                               "</Description> --><t:Description>" + XmlEscaped(TaskMark(facts.folder)) +
                               "</t:Description></t:RegistrationInfo></t:Task>";
  for (const std::string& xml : {made, literal}) {
    const StoredTask stored = ReadStoredTask(xml);
    EXPECT_TRUE(TaskMadeFor(xml, facts.folder)) << xml;
    EXPECT_FALSE(TaskMadeFor(xml, "C:\\Jobs\\it's R&D"));
    EXPECT_TRUE(TaskMissing(stored, facts).empty()) << xml;
    EXPECT_EQ(stored.working_directory, facts.folder);
    EXPECT_EQ(stored.command, "cmd.exe");
  }
  EXPECT_TRUE(TaskMadeFor(prefixed, facts.folder)) << prefixed;
  TaskFacts other = facts;
  other.folder = "C:\\Jobs\\other";
  other.shots = true;
  EXPECT_EQ(TaskMissing(ReadStoredTask(made), other),
            (std::vector<std::string>{"the action (cmd.exe running Tunzo.exe /O)", "the start folder"}));
}

// A scheduler that says it created the task may keep its description alone.
TEST(TaskXml, WhatAStoredTaskLacksIsNamed) {
  const TaskFacts facts{"C:\\Jobs\\night", "C:\\T\\Tunzo.exe", {6, 30}, false};
  const std::string description = "<RegistrationInfo><Description>" + TaskMark(facts.folder) + "</Description></RegistrationInfo>";
  const struct {
    std::string xml;
    std::vector<std::string> missing;
  } cases[] = {
      {"<Task>" + description + "<Triggers/><Actions Context=\"Author\"/></Task>",
       {"the daily trigger", "the action (cmd.exe running Tunzo.exe /O)", "the start folder"}},
      {"<Task>" + description + "<Triggers><CalendarTrigger><Enabled>true</Enabled></CalendarTrigger></Triggers>",
       {"the daily trigger", "the action (cmd.exe running Tunzo.exe /O)", "the start folder"}},
      {"<Task><Triggers><CalendarTrigger><StartBoundary>", {"the daily trigger", "the action (cmd.exe running Tunzo.exe /O)", "the start folder"}},
      {"", {"the daily trigger", "the action (cmd.exe running Tunzo.exe /O)", "the start folder"}},
  };
  for (const auto& c : cases) EXPECT_EQ(TaskMissing(ReadStoredTask(c.xml), facts), c.missing) << c.xml;
  EXPECT_TRUE(TaskMadeFor(cases[0].xml, facts.folder));
}

}  // namespace
}  // namespace tunzo
