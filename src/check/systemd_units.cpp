#include "check/systemd_units.h"

namespace tunzo {
namespace {

bool IsUnitNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

}  // namespace

std::string JobUnitName(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  const std::size_t slash = folder.rfind('/');
  std::string_view last = slash == std::string_view::npos ? folder : folder.substr(slash + 1);
  std::string name("tunzo-");
  if (last.empty()) return name.append("root");
  for (const char c : last) name.push_back(IsUnitNameChar(c) ? c : '_');
  return name;
}

std::string JobUnitMark(std::string_view folder) {
  std::string mark("# Made by tunzo-check --schedule for the folder ");
  return mark.append(folder);
}

bool HasControlByte(std::string_view text) {
  for (const char c : text) {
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

std::string SystemdQuoted(std::string_view value) {
  std::string out("\"");
  for (const char c : value) {
    if (c == '\\' || c == '"') out.push_back('\\');
    if (c == '%' || c == '$') out.push_back(c);
    out.push_back(c);
  }
  return out.append("\"");
}

std::string JobServiceText(const JobUnitFacts& facts) {
  std::string text = JobUnitMark(facts.folder);
  text.append("\n[Unit]\nDescription=Tunzo: the script in ").append(SystemdPath(facts.folder));
  text.append("\n\n[Service]\nType=oneshot\n");
  text.append("WorkingDirectory=").append(SystemdPath(facts.folder)).append("\n");
  text.append("Environment=").append(SystemdQuoted(std::string("DISPLAY=").append(facts.display))).append("\n");
  if (facts.xauthority) {
    text.append("Environment=").append(SystemdQuoted(std::string("XAUTHORITY=").append(*facts.xauthority))).append("\n");
  }
  // Nobody is there to close an error box: the report goes to the journal.
  text.append("Environment=TUNZO_NO_BOX=1\n");
  // The programs the script starts are left running when the run ends.
  text.append("KillMode=process\n");
  text.append("ExecStart=").append(SystemdQuoted(facts.program)).append(" /O\n");
  return text;
}

std::string JobTimerText(const JobUnitFacts& facts) {
  std::string text = JobUnitMark(facts.folder);
  text.append("\n[Unit]\nDescription=Tunzo: the script in ").append(SystemdPath(facts.folder));
  text.append(" daily at ").append(TimeOfDayText(facts.at));
  text.append("\n\n[Timer]\nOnCalendar=*-*-* ").append(TimeOfDayText(facts.at)).append(":00\n");
  text.append("\n[Install]\nWantedBy=timers.target\n");
  return text;
}

}  // namespace tunzo
