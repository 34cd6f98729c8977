/*
 * Sorts the variable's value through a chain of tests, the words for off and on first, so that
 * only what is left is judged as a path.
 */
#include "trace/trace_setting.h"

#include "core/ascii_case.h"

namespace tunzo {
TraceSetting ReadTraceSetting(const std::optional<std::string>& value, PathStyle style) {
  if (!value || value->empty() || *value == "0") return {};
  const std::string lower = AsciiLowerCase(*value);
  if (lower == "false") return {};
  if (*value == "1" || lower == "true") return {TraceTarget::kStandardError, {}};
  if (IsAbsolutePath(*value, style)) return {TraceTarget::kFile, *value};
  return {TraceTarget::kNotAbsolute, *value};
}

}  // namespace tunzo
