// The trace's file (TUNZO_TRACE=/path): appended to by every run, and kept
// to a bounded size, so that a job traced every night cannot fill a disk.
#pragma once

#include <cstdint>
#include <string>

#include "trace/output_files.h"

namespace tunzo {

// A file that has reached this size when a run starts is renamed to its
// name with ".1" added, replacing the one renamed before, and the run
// starts a new file: the two together never hold much more than twice this
// (a run's records are a few kilobytes; a year of nightly runs, about one
// megabyte).
inline constexpr std::uint64_t kTraceFileRotateBytes = 4 * 1024 * 1024;

// The name the full file is given: "trace.log" becomes "trace.log.1".
std::string RotatedTraceFileName(const std::string& path);

// Opens the trace's file for appending through files (see OutputFiles),
// first moving a full one aside.
AppendedFile OpenTraceFile(OutputFiles& files, const std::string& path);

}  // namespace tunzo
