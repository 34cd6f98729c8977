#include "check/task_xml.h"

namespace tunzo {

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out.append("&amp;"); break;
      case '<': out.append("&lt;"); break;
      case '>': out.append("&gt;"); break;
      case '"': out.append("&quot;"); break;
      case '\'': out.append("&apos;"); break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string TaskMark(std::string_view folder) {
  std::string mark("Made by TunzoCheck --schedule for the folder ");
  return mark.append(folder);
}

std::string TaskArguments(std::string_view program) {
  // cmd /c with more than two quotes drops the first and the last, and runs
  // what is between as typed: the program's own quotes stay.
  std::string text("/d /c \"set TUNZO_NO_BOX=1&& (echo %DATE% %TIME%)>>tunzo.log&& \"");
  return text.append(program).append("\" /O 2>>tunzo.log\"");
}

std::string TaskXml(const TaskFacts& facts) {
  std::string xml("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n");
  xml.append("<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\r\n");
  xml.append("  <RegistrationInfo>\r\n    <Description>").append(XmlEscaped(TaskMark(facts.folder)));
  xml.append("</Description>\r\n  </RegistrationInfo>\r\n");
  xml.append("  <Triggers>\r\n    <CalendarTrigger>\r\n      <StartBoundary>2000-01-01T");
  xml.append(TimeOfDayText(facts.at)).append(":00</StartBoundary>\r\n      <Enabled>true</Enabled>\r\n");
  xml.append("      <ScheduleByDay>\r\n        <DaysInterval>1</DaysInterval>\r\n      </ScheduleByDay>\r\n");
  xml.append("    </CalendarTrigger>\r\n  </Triggers>\r\n");
  // Only while the user is logged on: the run clicks on the user's desktop.
  xml.append("  <Principals>\r\n    <Principal id=\"Author\">\r\n      <LogonType>InteractiveToken</LogonType>\r\n");
  xml.append("      <RunLevel>LeastPrivilege</RunLevel>\r\n    </Principal>\r\n  </Principals>\r\n");
  xml.append("  <Settings>\r\n    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\r\n");
  xml.append("    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\r\n");
  xml.append("    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\r\n");
  xml.append("    <ExecutionTimeLimit>PT1H</ExecutionTimeLimit>\r\n    <Enabled>true</Enabled>\r\n  </Settings>\r\n");
  xml.append("  <Actions Context=\"Author\">\r\n    <Exec>\r\n      <Command>cmd.exe</Command>\r\n");
  xml.append("      <Arguments>").append(XmlEscaped(TaskArguments(facts.program))).append("</Arguments>\r\n");
  xml.append("      <WorkingDirectory>").append(XmlEscaped(facts.folder)).append("</WorkingDirectory>\r\n");
  xml.append("    </Exec>\r\n  </Actions>\r\n</Task>\r\n");
  return xml;
}

}  // namespace tunzo
