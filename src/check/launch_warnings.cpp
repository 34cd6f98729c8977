#include "check/launch_warnings.h"

#include <array>
#include <optional>

#include "check/plan_text.h"
#include "core/ascii_case.h"
#include "core/command_line.h"
#include "core/printable_text.h"

namespace tunzo {
namespace {

constexpr std::array<std::string_view, 8> kPosixShells{"sh", "bash", "dash", "zsh", "ksh", "mksh", "ash", "busybox"};

std::string_view BaseName(std::string_view path, std::string_view separators) {
  const std::size_t last = path.find_last_of(separators);
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

bool IsPosixShell(std::string_view program) {
  const std::string_view name = BaseName(program, "/");
  for (const std::string_view shell : kPosixShells) {
    if (name == shell) return true;
  }
  return false;
}

// The Windows program's name as the command line starts it, lower case,
// without folder and ".exe".
std::string WindowsProgramName(std::string_view command_line) {
  const std::size_t start = command_line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  command_line.remove_prefix(start);
  std::string_view first;
  if (command_line.front() == '"') {
    const std::size_t close = command_line.find('"', 1);
    first = command_line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
  } else {
    first = command_line.substr(0, command_line.find_first_of(" \t"));
  }
  std::string name = AsciiLowerCase(BaseName(first, "\\/:"));
  if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
  return name;
}

// The first shell operator outside double quotes, if any.
std::optional<std::string_view> OperatorOutsideQuotes(std::string_view line, bool semicolon) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '>' || c == '<' || c == '|' || (semicolon && c == ';')) return line.substr(i, 1);
    if (c == '&' && i + 1 < line.size() && line[i + 1] == '&') return line.substr(i, 2);
  }
  return std::nullopt;
}

// The index of the command string of "sh -c STRING ...": the argument after
// the option group holding c. Nothing when no -c is given.
std::optional<std::size_t> CommandStringIndex(const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option.size() < 2 || (option[0] != '-' && option[0] != '+') || option == "--") return std::nullopt;
    if (option[0] == '-' && option[1] != '-' && option.find('c') != std::string::npos) return i + 1;
  }
  return std::nullopt;
}

// Whether text holds a pair of apostrophes outside double quotes: a shell's
// quoting, which a launch line passes on. A lone apostrophe ("today's") is
// the program's own text.
bool SingleQuotesOutsideDoubleQuotes(std::string_view line) {
  bool quoted = false;
  int apostrophes = 0;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '\'') ++apostrophes;
  }
  return apostrophes >= 2;
}

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// The first shell expansion in text: $NAME, ${...} or $(...); nothing when
// there is none. A "$" before anything else ("$5", "US$") is plain text.
std::optional<std::string_view> ShellExpansion(std::string_view text) {
  for (std::size_t i = text.find('$'); i != std::string_view::npos; i = text.find('$', i + 1)) {
    if (i + 1 >= text.size()) break;
    const char next = text[i + 1];
    if (next == '{' || next == '(') {
      const std::size_t close = text.find(next == '{' ? '}' : ')', i + 2);
      return text.substr(i, close == std::string_view::npos ? std::string_view::npos : close - i + 1);
    }
    if (!IsNameStart(next)) continue;
    std::size_t end = i + 2;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    return text.substr(i, end - i);
  }
  return std::nullopt;
}

// The first %NAME% in text: cmd's expansion, which WinExec does not make.
std::optional<std::string_view> CmdExpansion(std::string_view text) {
  for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1)) {
    std::size_t end = i + 1;
    if (end >= text.size() || !IsNameStart(text[end])) continue;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    if (end < text.size() && text[end] == '%') return text.substr(i, end - i + 1);
  }
  return std::nullopt;
}

// The warnings for shell syntax that only a shell would read, on a line
// that no shell reads: quotes, variables and the home folder's "~".
void AddUnreadShellSyntax(std::string_view command_line, const std::vector<std::string>& arguments,
                          std::vector<std::string>& warnings) {
  if (SingleQuotesOutsideDoubleQuotes(command_line)) {
    warnings.push_back(std::string("single quotes are passed to the program as text: no shell reads a launch "
                                   "line, only double quotes group; the program receives ")
                           .append(ArgumentList(arguments)));
  }
  if (const auto expansion = ShellExpansion(command_line)) {
    warnings.push_back(Quoted(*expansion).append(
        " is passed to the program as text: no shell reads a launch line to put a value in its place; "
        "write the value itself, or start it through sh -c \"...\""));
  }
  for (const std::string& argument : arguments) {
    if (argument.starts_with('~')) {
      warnings.push_back(Quoted(argument).append(
          " is passed to the program as it is: no shell reads a launch line to make \"~\" the home "
          "folder; write the folder's full path"));
      break;
    }
  }
}

// The first shell operator of the line that stands after the argument
// index first_after, outside double quotes.
std::optional<std::string_view> OperatorAfterArgument(std::string_view command_line, std::size_t first_after) {
  const std::vector<CommandLineArgument> split = SplitCommandLineAt(command_line);
  if (first_after >= split.size()) return std::nullopt;
  return OperatorOutsideQuotes(command_line.substr(split[first_after].end), true);
}

// The index of the shell's first operand (its script's name): the first
// argument after the options. The argument count when there is none.
std::size_t FirstOperand(const std::vector<std::string>& arguments) {
  std::size_t i = 1;
  while (i < arguments.size() && arguments[i].size() >= 2 && (arguments[i][0] == '-' || arguments[i][0] == '+')) {
    if (arguments[i++] == "--") break;
  }
  return i;
}

std::string NoShellWarning(std::string_view op, bool windows) {
  std::string text("\"");
  text.append(op).append("\" outside double quotes is passed to the program as text: no shell reads a launch line");
  if (windows) return text.append("; start it through cmd /c \"...\" for a shell");
  return text.append("; start it through sh -c \"...\" for a shell");
}

}  // namespace

std::vector<std::string> LaunchLineWarnings(std::string_view command_line, const ProgramReport& program) {
  std::vector<std::string> warnings;
  if (program.result == ProgramReport::Result::kNothingToStart) return warnings;

  if (program.command_line) {  // Windows: the program splits its own command line
    const std::string name = WindowsProgramName(command_line);
    if (name == "cmd" || name == "powershell" || name == "pwsh") return warnings;
    if (const auto op = OperatorOutsideQuotes(command_line, false)) warnings.push_back(NoShellWarning(*op, true));
    if (const auto expansion = CmdExpansion(command_line)) {
      warnings.push_back(Quoted(*expansion).append(
          " is passed to the program as text: only cmd puts a variable's value in its place; write the "
          "value itself, or start it through cmd /c \"...\""));
    }
    return warnings;
  }

  const std::vector<std::string>& arguments = program.arguments;
  if (command_line.find("\\\"") != std::string_view::npos) {
    warnings.push_back(std::string("a backslash does not escape a double quote in a launch line: the quote still "
                                   "groups, and the backslash is passed on; the program receives ")
                           .append(ArgumentList(arguments)));
  }
  const bool shell = !arguments.empty() && IsPosixShell(arguments.front());
  if (shell) {
    const std::optional<std::size_t> command = CommandStringIndex(arguments);
    if (command && *command < arguments.size() && arguments.size() - *command - 1 >= 2) {
      std::string text("the shell runs only its command string ");
      text.append(Quoted(arguments[*command])).append("; the ");
      text.append(std::to_string(arguments.size() - *command - 1));
      text.append(" words after it become $0, $1...: put the whole command between double quotes");
      warnings.push_back(text);
    }
    // What follows the command string, or the script's name, is handed to
    // the shell as words: "sh job.sh > log" gives job.sh the arguments ">"
    // and "log", and nothing is redirected.
    const std::size_t script = command ? *command : FirstOperand(arguments);
    if (const auto op = OperatorAfterArgument(command_line, script)) {
      std::string text("\"");
      text.append(*op).append(command ? "\" after the command string becomes one of its $0, $1...: no shell reads "
                                        "a launch line; put it inside the double quotes"
                                      : "\" after the script's name is passed to the script as an argument: no "
                                        "shell reads a launch line; start it through sh -c \"...\"");
      warnings.push_back(text);
    }
  } else {
    if (const auto op = OperatorOutsideQuotes(command_line, true)) warnings.push_back(NoShellWarning(*op, false));
    AddUnreadShellSyntax(command_line, arguments, warnings);
  }
  return warnings;
}

}  // namespace tunzo
