#include "app/unattended_report.h"

#include <array>

#include "core/ascii_case.h"
#include "core/paths.h"
#include "core/printable_text.h"

namespace tunzo {
namespace {

// The script file's full path: the folder and the name.
std::string ScriptPath(const std::string& folder, FolderRules rules) {
  return JoinedPath(folder, kScriptFileName, rules);
}

// Whether byte c continues a UTF-8 sequence: a cut is moved off such bytes,
// so that neither end of a shortened message splits a character.
bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A headline keeps this much of a long message's start and of its end.
constexpr std::size_t kHeadlineStart = 120;
constexpr std::size_t kHeadlineEnd = 60;
constexpr std::string_view kCutMark = "...";

}  // namespace

bool NoBoxRequested(const std::optional<std::string>& value) {
  if (!value || value->empty()) return false;
  static constexpr std::array<std::string_view, 4> kOff{"0", "no", "false", "off"};
  const std::string lower = AsciiLowerCase(*value);
  for (const std::string_view off : kOff) {
    if (lower == off) return false;
  }
  return true;
}

std::string ReportContext(const ScriptPlace& place, bool file_not_found, FolderRules rules) {
  std::string context = "tunzo: ";
  if (!place.opened && file_not_found) {
    context.append("looked for ").append(kScriptFileName).append(" in ");
    if (place.folder.empty()) return context + "the current directory, whose path the system could not give";
    return context.append(PrintableText(place.folder)).append(", the current directory");
  }
  const std::string path = PrintableText(ScriptPath(place.folder, rules));
  if (!place.opened) return context.append("while opening ").append(path);
  context.append("in ").append(path);
  if (place.line > 0) context.append(", line ").append(std::to_string(place.line));
  if (const std::string role = LineRole(place.line); !role.empty()) context.append(" (").append(role).append(")");
  return context;
}

std::string ScriptWhere(const ScriptPlace& place, FolderRules rules) {
  std::string where = PrintableText(ScriptPath(place.folder, rules));
  if (!place.opened || place.line <= 0) return where;
  where.append(" line ").append(std::to_string(place.line));
  if (const std::string role = LineRole(place.line); !role.empty()) where.append(" (").append(role).append(")");
  return where;
}

std::string ReportHeadline(std::string_view where, std::string_view message) {
  if (!message.empty() && message.back() == '.') message.remove_suffix(1);
  std::string headline = "tunzo: ";
  if (!where.empty()) headline.append(where).append(": ");
  if (message.size() <= kHeadlineStart + kCutMark.size() + kHeadlineEnd) return headline + PrintableText(message);
  std::size_t start = kHeadlineStart;
  while (start > 0 && ContinuationByte(message[start])) --start;
  std::size_t end = message.size() - kHeadlineEnd;
  while (end < message.size() && ContinuationByte(message[end])) ++end;
  return headline.append(PrintableText(message.substr(0, start)))
      .append(kCutMark)
      .append(PrintableText(message.substr(end)));
}

std::string PrintedReport(std::string_view box_text, std::string_view context, std::string_view line_end,
                          std::string_view headline) {
  std::string printed;
  if (!headline.empty()) printed.append(headline).append(line_end);
  // The box's lines end in CR LF; a line feed or carriage return anywhere
  // else is the text's own and is shown escaped.
  while (!box_text.empty()) {
    const std::size_t end = box_text.find("\r\n");
    printed.append(PrintableText(box_text.substr(0, end))).append(line_end);
    box_text.remove_prefix(end == std::string_view::npos ? box_text.size() : end + 2);
  }
  if (!context.empty()) printed.append(context).append(line_end);
  return printed;
}

std::string LoggedReport(std::string_view box_text, std::string_view context) {
  std::string logged(box_text);
  if (context.empty()) return logged;
  // A text the length limit cut short ends mid-line: the context starts a line of its own.
  if (!logged.empty() && !logged.ends_with("\r\n")) logged.append("\r\n");
  return logged.append(context).append("\r\n");
}

void ReportUnattendedError(Shell& shell, const std::string& box_text, std::string_view context,
                           std::string_view headline) {
  shell.WriteStandardError(PrintedReport(box_text, context, shell.PrintedLineEnd(), headline));
  if (shell.DesktopVisible() && !NoBoxRequested(shell.EnvironmentVariable(kNoBoxVariable))) {
    shell.ShowUnattendedErrorBox(box_text);
  } else {
    // Nobody would close the box: the run ends at once, and the report
    // stays where a scheduler's user looks.
    shell.LogUnattendedReport(LoggedReport(box_text, context));
  }
}

std::string UnreachableDesktopContext(const ScriptPlace& place, FolderRules rules, std::string_view message) {
  std::string context = "tunzo: " + PrintableText(ScriptPath(place.folder, rules));
  if (place.line > 0) {
    context.append(" line ").append(std::to_string(place.line));
    if (const std::string role = StepRole(place.line); !role.empty()) context.append(" (").append(role).append(")");
  } else {
    context.append(" before line 1");
  }
  return context.append(": ").append(PrintableText(message));
}

void ReportUnreachableDesktop(Shell& shell, const std::string& box_text, std::string_view context) {
  shell.WriteStandardError(PrintedReport(box_text, context, shell.PrintedLineEnd()));
  shell.LogUnattendedReport(LoggedReport(box_text, context));
}

}  // namespace tunzo
