#include "check/check_arguments.h"

#include "core/command_line.h"
#include "core/integer_text.h"

namespace tunzo {

std::vector<std::string> CheckArgumentsOfCommandLine(std::string_view command_line) {
  const std::string_view line = UpToFirstNul(command_line);
  std::vector<std::string> arguments;
  const std::vector<CommandLineArgument> split = SplitCommandLineAt(line);
  for (std::size_t i = 1; i < split.size(); ++i) {
    arguments.push_back(split[i].text);
    if (split[i].text != "--shell") continue;
    std::string_view rest = line.substr(split[i].end);
    const std::size_t start = rest.find_first_not_of(" \t");
    if (start != std::string_view::npos) arguments.emplace_back(rest.substr(start));
    break;
  }
  return arguments;
}

}  // namespace tunzo
