#include "core/reports.h"

#include <cctype>
#include <cstdio>

namespace tunzo {

std::string WithFullStop(std::string_view message) {
  std::string text(message);
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

std::string UnattendedReport(std::string_view kind, std::string_view module_name,
                             std::uintptr_t offset, std::string_view message) {
  char address[2 * sizeof(std::uintptr_t) + 1];
  std::snprintf(address, sizeof address, "%08llX", static_cast<unsigned long long>(offset));
  std::string text = "Exception ";
  text.append(kind).append(" in module ").append(module_name).append(" at ").append(address);
  text.append(".\r\n").append(WithFullStop(message)).append("\r\n");
  if (text.size() > kMaxReportLength) text.resize(kMaxReportLength);
  return text;
}

std::string ApplicationTitle(std::string_view program_file_name) {
  std::string title(program_file_name.substr(0, program_file_name.find('.')));
  for (std::size_t i = 1; i < title.size(); ++i) {
    title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
  }
  return title;
}

std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace tunzo
