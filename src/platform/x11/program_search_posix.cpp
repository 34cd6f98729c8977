#include "platform/x11/program_search_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "core/command_line.h"

namespace tunzo {
namespace {

// What the C library takes when PATH is unset.
constexpr std::string_view kDefaultSearchPath = "/bin:/usr/bin";

bool IsRegularFile(const std::string& path) {
  struct stat status{};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Tries one candidate; true when the search ends with it.
bool Try(const std::string& candidate, ProgramReport& report) {
  if (!IsRegularFile(candidate)) return false;
  if (access(candidate.c_str(), X_OK) == 0) {
    report.result = ProgramReport::Result::kFound;
    report.path = candidate;
    return true;
  }
  // The search goes on past a file it may not execute; remember the first.
  if (report.result == ProgramReport::Result::kNotFound) {
    report.result = ProgramReport::Result::kNotExecutable;
    report.path = candidate;
  }
  return false;
}

}  // namespace

std::string AgainstDirectory(const std::string& cwd, const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  if (cwd.empty() || cwd.back() == '/') return cwd + path;
  return cwd + "/" + path;
}

ProgramReport FindProgramPosix(const std::string& cwd, const std::string& command_line,
                               const std::optional<std::string>& path_variable) {
  ProgramReport report;
  const std::vector<std::string> arguments = SplitCommandLine(command_line);
  if (arguments.empty()) {
    report.result = ProgramReport::Result::kNothingToStart;
    return report;
  }
  report.program = arguments.front();
  if (report.program.empty()) return report;
  if (report.program.find('/') != std::string::npos) {
    Try(AgainstDirectory(cwd, report.program), report);
    return report;
  }
  const std::string_view search = path_variable ? std::string_view(*path_variable) : kDefaultSearchPath;
  std::size_t start = 0;
  while (start <= search.size()) {
    const std::size_t colon = std::min(search.find(':', start), search.size());
    const std::string entry(search.substr(start, colon - start));
    if (Try(AgainstDirectory(AgainstDirectory(cwd, entry), report.program), report)) break;
    start = colon + 1;
  }
  return report;
}

}  // namespace tunzo
