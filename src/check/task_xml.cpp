#include "check/task_xml.h"

#include "check/schedule_flow.h"

namespace tunzo {
namespace {

struct NamedEntity {
  std::string_view name;
  char character;
};
constexpr NamedEntity kEntities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

// The character a numeric reference ("#38", "#x26") names, when below 128.
std::optional<char> NumericEntity(std::string_view body) {
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  const bool hex = body[1] == 'x' || body[1] == 'X';
  std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + digit;
  }
  if (value <= 0 || value >= 128) return std::nullopt;
  return static_cast<char>(value);
}

// An element: where its content begins and ends in the XML.
struct Element {
  std::size_t content = 0, end = 0;
};

bool IsNameEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/'; }

// The first element whose local name is name, at or after from and before
// limit; an empty element (<a/>) has empty content.
std::optional<Element> FindElement(std::string_view xml, std::string_view name, std::size_t from,
                                   std::size_t limit) {
  for (std::size_t open = xml.find('<', from); open != std::string_view::npos && open < limit;
       open = xml.find('<', open + 1)) {
    if (xml.compare(open, 4, "<!--") == 0) {
      open = xml.find("-->", open);
      if (open == std::string_view::npos) return std::nullopt;
      continue;
    }
    std::size_t name_end = open + 1;
    while (name_end < xml.size() && !IsNameEnd(xml[name_end])) ++name_end;
    std::string_view tag = xml.substr(open + 1, name_end - open - 1);
    if (const std::size_t colon = tag.find(':'); colon != std::string_view::npos) tag.remove_prefix(colon + 1);
    if (tag != name) continue;
    const std::size_t close = xml.find('>', name_end);
    if (close == std::string_view::npos || close >= limit) return std::nullopt;
    if (xml[close - 1] == '/') return Element{close + 1, close + 1};
    // The content runs to the matching end tag; elements of one name do
    // not nest in a task.
    for (std::size_t end = xml.find("</", close); end != std::string_view::npos && end < limit;
         end = xml.find("</", end + 2)) {
      std::size_t end_name = end + 2;
      while (end_name < xml.size() && !IsNameEnd(xml[end_name])) ++end_name;
      std::string_view end_tag = xml.substr(end + 2, end_name - end - 2);
      if (const std::size_t colon = end_tag.find(':'); colon != std::string_view::npos) {
        end_tag.remove_prefix(colon + 1);
      }
      if (end_tag == name) return Element{close + 1, end};
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> ElementText(std::string_view xml, std::string_view name, const Element& within) {
  const std::optional<Element> element = FindElement(xml, name, within.content, within.end);
  if (!element) return std::nullopt;
  return XmlDecoded(xml.substr(element->content, element->end - element->content));
}

}  // namespace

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

std::string XmlDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t semicolon = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
    if (semicolon == std::string_view::npos || semicolon - i > 10) {
      out.push_back(text[i]);
      continue;
    }
    const std::string_view body = text.substr(i + 1, semicolon - i - 1);
    std::optional<char> decoded = NumericEntity(body);
    for (const NamedEntity& entity : kEntities) {
      if (body == entity.name) decoded = entity.character;
    }
    if (!decoded) {
      out.push_back(text[i]);
      continue;
    }
    out.push_back(*decoded);
    i = semicolon;
  }
  return out;
}

StoredTask ReadStoredTask(std::string_view xml) {
  StoredTask stored;
  const Element whole{0, xml.size()};
  if (const std::optional<Element> info = FindElement(xml, "RegistrationInfo", 0, xml.size())) {
    stored.description = ElementText(xml, "Description", *info);
  }
  if (const std::optional<Element> triggers = FindElement(xml, "Triggers", 0, xml.size())) {
    for (const char* kind : {"CalendarTrigger", "TimeTrigger"}) {
      if (const std::optional<Element> trigger = FindElement(xml, kind, triggers->content, triggers->end)) {
        stored.has_trigger = stored.has_trigger || ElementText(xml, "StartBoundary", *trigger).has_value();
      }
    }
  }
  if (const std::optional<Element> actions = FindElement(xml, "Actions", 0, whole.end)) {
    if (const std::optional<Element> exec = FindElement(xml, "Exec", actions->content, actions->end)) {
      stored.command = ElementText(xml, "Command", *exec);
      stored.arguments = ElementText(xml, "Arguments", *exec);
      stored.working_directory = ElementText(xml, "WorkingDirectory", *exec);
    }
  }
  return stored;
}

bool TaskMadeFor(std::string_view xml, std::string_view folder) {
  const std::optional<std::string> description = ReadStoredTask(xml).description;
  return description && *description == TaskMark(folder);
}

std::vector<std::string> TaskMissing(const StoredTask& stored, const TaskFacts& facts) {
  std::vector<std::string> missing;
  if (!stored.has_trigger) missing.emplace_back("the daily trigger");
  if (!stored.command || !stored.arguments || *stored.arguments != TaskArguments(facts.program, facts.shots)) {
    missing.emplace_back("the action (cmd.exe running Tunzo.exe /O)");
  }
  if (!stored.working_directory || *stored.working_directory != facts.folder) {
    missing.emplace_back("the start folder");
  }
  return missing;
}

std::string TaskMark(std::string_view folder) {
  std::string mark("Made by TunzoCheck --schedule for the folder ");
  return mark.append(folder);
}

std::string TaskArguments(std::string_view program, bool shots) {
  // cmd /c with more than two quotes drops the first and the last, and runs
  // what is between as typed: the program's own quotes stay. %CD% is the
  // folder the task starts in; between quotes an & in its name is text.
  std::string text("/d /c \"set TUNZO_NO_BOX=1&& set \"TUNZO_TRACE=%CD%\\");
  text.append(kScheduledTraceName).append("\"&& ");
  if (shots) text.append("set \"TUNZO_SHOTS=%CD%\\").append(kScheduledShotsName).append("\"&& ");
  text.append("(echo %DATE% %TIME%)>>tunzo.log&& \"");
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
  xml.append("      <Arguments>").append(XmlEscaped(TaskArguments(facts.program, facts.shots))).append("</Arguments>\r\n");
  xml.append("      <WorkingDirectory>").append(XmlEscaped(facts.folder)).append("</WorkingDirectory>\r\n");
  xml.append("    </Exec>\r\n  </Actions>\r\n</Task>\r\n");
  return xml;
}

}  // namespace tunzo
