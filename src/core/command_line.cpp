#include "core/command_line.h"

#include <optional>

#include "core/integer_text.h"

namespace tunzo {
namespace {

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The argument that begins at or after i (blanks passed over), with i moved
// just past it; nothing when only blanks are left.
std::optional<std::string> NextArgument(std::string_view text, std::size_t& i) {
  // Blanks, and pairs of empty quotes that stand where an argument would begin.
  while (true) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    if (text.substr(i, 2) != "\"\"") break;
    i += 2;
  }
  if (i >= text.size()) return std::nullopt;

  std::string argument;
  while (i < text.size() && !IsSeparator(text[i])) {
    if (text[i] != '"') {
      argument += text[i++];
      continue;
    }
    const std::size_t closing = text.find('"', i + 1);
    const std::size_t quoted_end = closing == std::string_view::npos ? text.size() : closing;
    argument.append(text.substr(i + 1, quoted_end - i - 1));
    i = closing == std::string_view::npos ? text.size() : closing + 1;
  }
  return argument;
}

}  // namespace

std::vector<CommandLineArgument> SplitCommandLineAt(std::string_view command_line) {
  const std::string_view text = UpToFirstNul(command_line);
  std::vector<CommandLineArgument> arguments;
  std::size_t i = 0;
  while (std::optional<std::string> argument = NextArgument(text, i)) arguments.push_back({std::move(*argument), i});
  return arguments;
}

// Built directly rather than from SplitCommandLineAt's list: a line of
// millions of short arguments would otherwise be held twice over.
std::vector<std::string> SplitCommandLine(std::string_view command_line) {
  const std::string_view text = UpToFirstNul(command_line);
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (std::optional<std::string> argument = NextArgument(text, i)) arguments.push_back(std::move(*argument));
  return arguments;
}

}  // namespace tunzo
