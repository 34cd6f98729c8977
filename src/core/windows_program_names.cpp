#include "core/windows_program_names.h"

#include "core/integer_text.h"

namespace tunzo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> WindowsProgramNameCandidates(std::string_view command_line) {
  std::string_view line = UpToFirstNul(command_line);
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  if (line.empty()) return {};
  if (line.front() == '"') {
    const std::size_t closing = line.find('"', 1);
    return {std::string(line.substr(1, closing == std::string_view::npos ? std::string_view::npos : closing - 1))};
  }
  std::vector<std::string> candidates;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (IsBlank(line[i]) && (i == 0 || !IsBlank(line[i - 1]))) candidates.emplace_back(line.substr(0, i));
  }
  if (!IsBlank(line.back())) candidates.emplace_back(line);
  return candidates;
}

std::string WithDefaultExe(std::string_view name) {
  const std::size_t last_folder = name.find_last_of("\\/:");
  const std::size_t dot = name.find_last_of('.');
  const bool has_extension = dot != std::string_view::npos && (last_folder == std::string_view::npos || dot > last_folder);
  return has_extension ? std::string(name) : std::string(name) + ".exe";
}

}  // namespace tunzo
