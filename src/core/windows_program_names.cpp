#include "core/windows_program_names.h"

#include <cstdint>

#include "core/ascii_case.h"
#include "core/integer_text.h"
#include "core/start_failure.h"

namespace tunzo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// ending in lower case.
bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && AsciiLowerCase(text.substr(text.size() - ending.size())) == ending;
}

}  // namespace

WindowsProgramNames::WindowsProgramNames(std::string_view command_line) : line_(UpToFirstNul(command_line)) {
  while (!line_.empty() && IsBlank(line_.front())) line_.remove_prefix(1);
  quoted_ = !line_.empty() && line_.front() == '"';
  done_ = line_.empty();
}

std::optional<std::string_view> WindowsProgramNames::Next() {
  if (done_) return std::nullopt;
  if (quoted_) {
    done_ = true;
    const std::size_t closing = line_.find('"', 1);
    return line_.substr(1, closing == std::string_view::npos ? std::string_view::npos : closing - 1);
  }
  // The next blank that follows a non-blank ends a name; the whole line,
  // unless it ends in a blank, is the last.
  for (std::size_t i = position_; i < line_.size(); ++i) {
    if (IsBlank(line_[i]) && !IsBlank(line_[i - 1])) {
      position_ = i + 1;
      return line_.substr(0, i);
    }
  }
  done_ = true;
  if (IsBlank(line_.back())) return std::nullopt;
  return line_;
}

std::string WithDefaultExe(std::string_view name) {
  const std::size_t last_folder = name.find_last_of("\\/:");
  const std::size_t dot = name.find_last_of('.');
  const bool has_extension = dot != std::string_view::npos && (last_folder == std::string_view::npos || dot > last_folder);
  return has_extension ? std::string(name) : std::string(name) + ".exe";
}

WinExecForecast ForeseeWinExec(std::string_view command_line, std::size_t length, const WindowsProgramSearch& search) {
  WinExecForecast forecast;
  if (length >= kMaxWindowsCommandLine) {
    forecast.result = 11;  // refused whole, before any search
    return forecast;
  }
  WindowsProgramNames names(command_line);
  while (const std::optional<std::string_view> name = names.Next()) {
    const std::optional<WindowsProgramFile> file = search.Find(WithDefaultExe(*name));
    if (!file) continue;
    forecast.name = std::string(*name);
    forecast.path = file->path;
    forecast.kind = file->kind;
    const bool runs = file->kind == WindowsProgramFile::Kind::kProgram || file->kind == WindowsProgramFile::Kind::kBatch;
    forecast.result = runs ? kWinExecStarted : 11;
    return forecast;
  }
  forecast.result = 2;
  return forecast;
}

WindowsProgramFile::Kind WindowsFileKind(std::string_view name, std::string_view head) {
  if (head.size() >= 0x40 && head.compare(0, 2, "MZ") == 0) {
    // The PE header's offset stands at 0x3C, little-endian.
    std::uint32_t offset = 0;
    for (int i = 3; i >= 0; --i) offset = (offset << 8) | static_cast<unsigned char>(head[0x3C + static_cast<std::size_t>(i)]);
    if (offset <= head.size() - 4 && head.compare(offset, 4, std::string_view("PE\0\0", 4)) == 0) {
      return WindowsProgramFile::Kind::kProgram;
    }
  }
  if (EndsWithNoCase(name, ".bat") || EndsWithNoCase(name, ".cmd")) return WindowsProgramFile::Kind::kBatch;
  return WindowsProgramFile::Kind::kOther;
}

}  // namespace tunzo
