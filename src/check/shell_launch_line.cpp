#include "check/shell_launch_line.h"

#include "check/plan_text.h"
#include "core/command_line.h"
#include "core/printable_text.h"

namespace tunzo {
namespace {

// text single-quoted for sh: every apostrophe closes the quote, is escaped
// and opens it again.
std::string SingleQuoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The command with each double-quoted word turned into a single-quoted one;
// nothing when a double quote would remain or change meaning there (an
// expansion or command inside it, a backslash-escaped quote, a quote inside
// single quotes, one left open, or $"..." which bash reads otherwise).
std::optional<std::string> WithoutDoubleQuotes(std::string_view command) {
  std::string out;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == '\'') {
      const std::size_t close = command.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      const std::string_view quoted = command.substr(i, close - i + 1);
      if (quoted.find('"') != std::string_view::npos) return std::nullopt;
      out.append(quoted);
      i = close;
    } else if (c == '\\') {
      if (i + 1 >= command.size() || command[i + 1] == '"') return std::nullopt;
      out.append(command.substr(i, 2));
      ++i;
    } else if (c == '"') {
      if (!out.empty() && out.back() == '$') return std::nullopt;
      std::string literal;
      std::size_t k = i + 1;
      for (; k < command.size() && command[k] != '"'; ++k) {
        const char inner = command[k];
        if (inner == '$' || inner == '`') return std::nullopt;
        if (inner == '\\' && k + 1 < command.size()) {
          const char next = command[k + 1];
          if (next == '"') return std::nullopt;  // a double quote the command must receive
          if (next == '\\' || next == '$' || next == '`') {
            literal += next;
            ++k;
            continue;
          }
        }
        literal += inner;
      }
      if (k >= command.size()) return std::nullopt;
      out.append(SingleQuoted(literal));
      i = k;
    } else {
      out += c;
    }
  }
  return out;
}

// The command as printf %b text inside single quotes: a backslash, an
// apostrophe and a double quote written as octal escapes, nothing else
// changed. Splitting and globbing are off while sh takes the decoded text
// as one word, and back on before it runs.
std::string Encoded(std::string_view command) {
  std::string text = "unset IFS; set +f; ";
  for (const char c : command) {
    if (c == '\\') {
      text += "\\0134";
    } else if (c == '\'') {
      text += "\\0047";
    } else if (c == '"') {
      text += "\\0042";
    } else {
      text += c;
    }
  }
  return "set -f; IFS=; eval $(printf %b '" + text + "')";
}

// The line that starts shell with command_string, when the run's own
// splitting gives the shell exactly that string.
std::optional<ShellLaunchLine> LineFor(const std::string& command_string) {
  const std::string shell = command_string.find('/') != std::string::npos ? "/bin/sh" : "sh";
  ShellLaunchLine made{shell + " -c \"" + command_string + "\"", command_string};
  const std::vector<std::string> arguments = SplitCommandLine(made.line);
  if (arguments.size() != 3 || arguments[0] != shell || arguments[1] != "-c" || arguments[2] != command_string) {
    return std::nullopt;
  }
  return made;
}

std::optional<ShellLaunchLine> PosixLine(std::string_view command, std::string& why_not) {
  if (const std::optional<std::string> readable = WithoutDoubleQuotes(command)) {
    if (std::optional<ShellLaunchLine> made = LineFor(*readable)) return made;
  }
  if (std::optional<ShellLaunchLine> made = LineFor(Encoded(command))) return made;
  why_not = "the command cannot be written as one argument of a launch line";
  return std::nullopt;
}

}  // namespace

std::string ShellLineText(const ShellLaunchLine& made, LaunchShell shell) {
  std::string text = "line 3: " + PrintableText(made.line) + "\n";
  if (shell == LaunchShell::kWindows) return text + "  cmd runs: " + PrintableText(made.shell_command) + "\n";
  return text + "  arguments: " + ArgumentList(SplitCommandLine(made.line)) + "\n";
}

std::optional<ShellLaunchLine> MakeShellLaunchLine(std::string_view command, LaunchShell shell, std::string& why_not) {
  if (command.find_first_not_of(" \t") == std::string_view::npos) {
    why_not = "--shell needs a command";
    return std::nullopt;
  }
  if (command.find_first_of(std::string_view("\r\n\x1A\0", 4)) != std::string_view::npos) {
    why_not = "the command holds a line end, a Ctrl-Z or a byte 0, which line 3 cannot hold";
    return std::nullopt;
  }
  if (shell == LaunchShell::kWindows) {
    return ShellLaunchLine{"cmd /s /c \"" + std::string(command) + "\"", std::string(command)};
  }
  return PosixLine(command, why_not);
}

}  // namespace tunzo
