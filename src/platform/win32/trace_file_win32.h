// The trace's file on Windows.
#pragma once

#include <memory>
#include <string>

#include "trace/trace_sink.h"

namespace tunzo::win32 {

// Opens path (in the ANSI code page) for appending, creating it when it is
// missing and never truncating it; null when it cannot be opened for
// writing. Each record is appended with one write, ended by CR LF.
std::unique_ptr<TraceSink> OpenTraceFile(const std::string& path);

// The window station and desktop the program runs on ("WinSta0\Default"),
// for the trace's first record.
std::string DesktopName();

}  // namespace tunzo::win32
