// The scheduled job's units: names, escaping and text.
#include <gtest/gtest.h>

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
  for (const auto& c : cases) EXPECT_EQ(JobUnitName(c.folder), c.name) << c.folder;
}

TEST(JobUnits, ValuesAreEscapedForSystemd) {
  EXPECT_EQ(SystemdQuoted("a b"), "\"a b\"");
  EXPECT_EQ(SystemdQuoted("100%$HOME\\\"x"), "\"100%%$$HOME\\\\\\\"x\"");
  EXPECT_EQ(SystemdPath("/srv/50% off"), "/srv/50%% off");
  EXPECT_TRUE(HasControlByte("a\nb"));
  EXPECT_TRUE(HasControlByte("a\x7f"));
  EXPECT_FALSE(HasControlByte("/srv/\xc3\xa9"));
}

TEST(JobUnits, TheServiceRunsTheFolderUnattended) {
  JobUnitFacts facts{"/srv/50% job", "/usr/bin/tunzo", ":0", "/home/ann/.Xauthority", {6, 30}};
  const std::string service = JobServiceText(facts);
  for (const char* line : {"# Made by tunzo-check --schedule for the folder /srv/50% job\n",
                           "\nWorkingDirectory=/srv/50%% job\n", "\nEnvironment=\"DISPLAY=:0\"\n",
                           "\nEnvironment=\"XAUTHORITY=/home/ann/.Xauthority\"\n", "\nEnvironment=TUNZO_NO_BOX=1\n",
                           "\nKillMode=process\n", "\nExecStart=\"/usr/bin/tunzo\" /O\n", "\nType=oneshot\n"}) {
    EXPECT_NE(service.find(line), std::string::npos) << line << "\n" << service;
  }
  EXPECT_EQ(service.rfind("# Made by", 0), 0u);  // the mark is the first line
  facts.xauthority.reset();
  EXPECT_EQ(JobServiceText(facts).find("XAUTHORITY"), std::string::npos);
  const std::string timer = JobTimerText(facts);
  EXPECT_EQ(timer.rfind(JobUnitMark(facts.folder) + "\n", 0), 0u);
  EXPECT_NE(timer.find("\nOnCalendar=*-*-* 06:30:00\n"), std::string::npos) << timer;
  EXPECT_NE(timer.find("\nWantedBy=timers.target\n"), std::string::npos) << timer;
}

}  // namespace
}  // namespace tunzo

namespace tunzo {
namespace {

TEST(TaskXml, DailyOnlyWhenLoggedOnThroughCmdWithItsLog) {
  const TaskFacts facts{R"(C:\Jobs\R&D <night>)", R"(C:\Program Files\Tunzo\Tunzo.exe)", {6, 30}};
  EXPECT_EQ(TaskArguments(facts.program),
            R"(/d /c "set TUNZO_NO_BOX=1&& (echo %DATE% %TIME%)>>tunzo.log&& "C:\Program Files\Tunzo\Tunzo.exe" /O 2>>tunzo.log")");
  const std::string xml = TaskXml(facts);
  for (const char* part : {
           "<Description>Made by TunzoCheck --schedule for the folder C:\\Jobs\\R&amp;D &lt;night&gt;</Description>",
           "<StartBoundary>2000-01-01T06:30:00</StartBoundary>", "<DaysInterval>1</DaysInterval>",
           "<LogonType>InteractiveToken</LogonType>", "<Command>cmd.exe</Command>",
           "<Arguments>/d /c &quot;set TUNZO_NO_BOX=1&amp;&amp; (echo %DATE% %TIME%)&gt;&gt;tunzo.log&amp;&amp; "
           "&quot;C:\\Program Files\\Tunzo\\Tunzo.exe&quot; /O 2&gt;&gt;tunzo.log&quot;</Arguments>",
           "<WorkingDirectory>C:\\Jobs\\R&amp;D &lt;night&gt;</WorkingDirectory>"}) {
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
  }
  EXPECT_EQ(XmlEscaped("a'b\"c"), "a&apos;b&quot;c");
}

}  // namespace
}  // namespace tunzo
