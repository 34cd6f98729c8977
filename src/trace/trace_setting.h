// What TUNZO_TRACE asks for, read the way git reads its trace variables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/paths.h"

namespace tunzo {

enum class TraceTarget {
  kOff,            // unset, empty, "0" or "false"
  kStandardError,  // "1" or "true"
  kFile,           // an absolute path (IsAbsolutePath): records are appended to that file
  kNotAbsolute,    // anything else: a relative path, which is refused
};

struct TraceSetting {
  TraceTarget target = TraceTarget::kOff;
  std::string path;  // the file, for kFile; the refused value, for kNotAbsolute
};

// value: the variable's value, nothing when it is not set. "true" and
// "false" are taken in any case, as git takes them.
TraceSetting ReadTraceSetting(const std::optional<std::string>& value, PathStyle style);

}  // namespace tunzo
