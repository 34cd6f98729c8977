/*
 * Turns one set of job facts into three texts: a systemd service, the timer for it, and a crontab
 * line that does the same work. The service and the crontab line take their variables from the
 * same list, so both start the program alike, but each value is quoted for the reader that will
 * parse it. Both units open with one mark line, which is later compared to tell whose unit it is.
 * The text builders check nothing themselves, so the folder must have passed the path check first.
 */
#include "check/systemd_units.h"

#include "check/schedule_flow.h"
#include "core/paths.h"

namespace tunzo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Between double quotes, as systemd unquotes a word: backslash and double
// quote escaped, % doubled, and $ doubled where variables are expanded.
std::string QuotedWord(std::string_view value, bool expands_variables) {
  std::string out("\"");
  for (const char c : value) {
    if (c == '\\' || c == '"') out.push_back('\\');
    // The character is pushed here and again below, which doubles it: a$b% becomes "a$$b%%" in a
    // command and "a$b%%" in an assignment.
    if (c == '%' || (c == '$' && expands_variables)) out.push_back(c);
    out.push_back(c);
  }
  return out.append("\"");
}

// A word for /bin/sh between single quotes, with each % outside them and
// escaped for cron: cron takes a \% for a %, but a backslash before it
// that the path holds would make a lone % of it, which ends the command.
std::string CronShellWord(std::string_view value) {
  std::string out("'");
  for (const char c : value) {
    if (c == '\'') {
      out.append("'\\''");
    } else if (c == '%') {
      // Closes the quote, writes \% bare and opens the quote again: 50%off becomes '50'\%'off',
      // which sh joins back into one word once cron has dropped the backslash.
      out.append("'\\%'");
    } else {
      out.push_back(c);
    }
  }
  return out.append("'");
}

std::string InFolder(std::string_view folder, const char* name) { return JoinedPath(folder, name, kPosixFolderRules); }

}  // namespace

std::string JobUnitMark(std::string_view folder) {
  std::string mark("# Made by tunzo-check --schedule for the folder ");
  return mark.append(folder);
}

bool UnitMadeFor(std::string_view unit_text, std::string_view folder) {
  // The whole first line must match, so a unit for /a/b is not taken for one of /a. Without a line
  // feed, find gives npos and the entire text is compared.
  return unit_text.substr(0, unit_text.find('\n')) == JobUnitMark(folder);
}

bool HasControlByte(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte above 127 is negative and would count as below 32 without
    // the cast.
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  }
  return false;
}

std::string SystemdPath(std::string_view value) {
  std::string out;
  for (const char c : value) {
    if (c == '%') out.push_back('%');
    out.push_back(c);
  }
  return out;
}

std::optional<std::string> SystemdPathProblem(std::string_view path) {
  if (HasControlByte(path)) return "it holds a control character";
  if (!path.empty() && (IsBlank(path.front()) || IsBlank(path.back()))) {
    return "it begins or ends with a blank, which systemd strips from a setting";
  }
  if (!path.empty() && path.back() == '\\') {
    return "it ends with a backslash, which systemd reads as a line continued on the next";
  }
  return std::nullopt;
}

std::string SystemdCommandWord(std::string_view value) { return QuotedWord(value, true); }

std::string SystemdAssignment(std::string_view name, std::string_view value) {
  std::string assignment(name);
  // Name and value are quoted together, so a blank in the value does not split the assignment.
  return QuotedWord(assignment.append("=").append(value), false);
}

std::string JobTracePath(std::string_view folder) { return InFolder(folder, kScheduledTraceName); }
std::string JobShotsPath(std::string_view folder) { return InFolder(folder, kScheduledShotsName); }

std::vector<std::pair<std::string, std::string>> JobEnvironment(const JobUnitFacts& facts) {
  std::vector<std::pair<std::string, std::string>> environment{{"DISPLAY", facts.display}};
  if (facts.xauthority) environment.emplace_back("XAUTHORITY", *facts.xauthority);
  // Nobody is there to close an error box: the report goes to the journal.
  environment.emplace_back("TUNZO_NO_BOX", "1");
  environment.emplace_back("TUNZO_TRACE", JobTracePath(facts.folder));
  if (facts.shots) environment.emplace_back("TUNZO_SHOTS", JobShotsPath(facts.folder));
  return environment;
}

std::string JobServiceText(const JobUnitFacts& facts) {
  std::string text = JobUnitMark(facts.folder);
  // The mark carries no line end; this leading line feed ends it and keeps it alone on the first
  // line.
  text.append("\n[Unit]\nDescription=Tunzo: the script in ").append(SystemdPath(facts.folder));
  text.append("\n\n[Service]\nType=oneshot\n");
  text.append("WorkingDirectory=").append(SystemdPath(facts.folder)).append("\n");
  for (const auto& [name, value] : JobEnvironment(facts)) {
    text.append("Environment=").append(SystemdAssignment(name, value)).append("\n");
  }
  // The programs the script starts are left running when the run ends.
  text.append("KillMode=process\n");
  text.append("ExecStart=").append(SystemdCommandWord(facts.program)).append(" /O\n");
  return text;
}

std::string JobTimerText(const JobUnitFacts& facts) {
  std::string text = JobUnitMark(facts.folder);
  text.append("\n[Unit]\nDescription=Tunzo: the script in ").append(SystemdPath(facts.folder));
  text.append(" daily at ").append(TimeOfDayText(facts.at));
  // No Unit= is written, so systemd starts the service that shares the timer's base name.
  text.append("\n\n[Timer]\nOnCalendar=*-*-* ").append(TimeOfDayText(facts.at)).append(":00\n");
  text.append("\n[Install]\nWantedBy=timers.target\n");
  return text;
}

std::string JobCrontabLine(const JobUnitFacts& facts) {
  // Cron wants the minute first: 7:05 gives "5 7 * * *". With &&, nothing starts if the folder
  // cannot be entered.
  std::string line = std::to_string(facts.at.minute) + " " + std::to_string(facts.at.hour) + " * * * cd " +
                     CronShellWord(facts.folder) + " &&";
  for (const auto& [name, value] : JobEnvironment(facts)) line.append(" ").append(name).append("=").append(CronShellWord(value));
  // The log name is relative and lands in the job folder because cd ran before it.
  return line.append(" ").append(CronShellWord(facts.program)).append(" /O 2>>tunzo.log");
}

}  // namespace tunzo
