#include "app/unattended_report.h"

#include <array>

#include "core/ascii_case.h"
#include "core/printable_text.h"

namespace tunzo {
namespace {

// The script file's full path: the folder and the name, with a separator
// between them unless the folder already ends in one ("/", "C:\\").
std::string ScriptPath(const std::string& folder, FolderRules rules) {
  if (folder.empty()) return std::string(kScriptFileName);
  FolderScan scan(rules);
  scan.Append(folder);
  std::string path = folder;
  if (scan.FolderLength() != folder.size()) path += rules.separators.front();
  return path.append(kScriptFileName);
}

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

std::string PrintedReport(std::string_view box_text, std::string_view context, std::string_view line_end) {
  std::string printed;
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

void ReportUnattendedError(Shell& shell, const std::string& box_text, std::string_view context) {
  shell.WriteStandardError(PrintedReport(box_text, context, shell.PrintedLineEnd()));
  if (shell.DesktopVisible() && !NoBoxRequested(shell.EnvironmentVariable(kNoBoxVariable))) {
    shell.ShowUnattendedErrorBox(box_text);
  } else {
    // Nobody would close the box: the run ends at once, and the report
    // stays where a scheduler's user looks.
    shell.LogUnattendedReport(box_text);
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
  shell.LogUnattendedReport(box_text);
}

}  // namespace tunzo
