// The trace's file on a POSIX system.
#pragma once

#include <memory>
#include <string>

#include "trace/trace_sink.h"

namespace tunzo {

// Opens path for appending, creating it with mode 0600 when it is missing
// and never truncating it; null when it cannot be opened for writing. Each
// record is appended with one write, so runs that share the file never cut
// into one another's lines.
std::unique_ptr<TraceSink> OpenTraceFile(const std::string& path);

}  // namespace tunzo
