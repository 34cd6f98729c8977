#include "trace/trace_setting.h"

#include "core/ascii_case.h"

namespace tunzo {
namespace {

bool IsSlash(char c, PathStyle style) { return c == '/' || (style == PathStyle::kWindows && c == '\\'); }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsAbsolutePath(std::string_view path, PathStyle style) {
  if (style == PathStyle::kPosix) return !path.empty() && path.front() == '/';
  if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && IsSlash(path[2], style)) return true;
  return path.size() >= 2 && IsSlash(path[0], style) && IsSlash(path[1], style);
}

TraceSetting ReadTraceSetting(const std::optional<std::string>& value, PathStyle style) {
  if (!value || value->empty() || *value == "0") return {};
  const std::string lower = AsciiLowerCase(*value);
  if (lower == "false") return {};
  if (*value == "1" || lower == "true") return {TraceTarget::kStandardError, {}};
  if (IsAbsolutePath(*value, style)) return {TraceTarget::kFile, *value};
  return {TraceTarget::kNotAbsolute, *value};
}

}  // namespace tunzo
