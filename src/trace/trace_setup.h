// Puts the trace in place when TUNZO_TRACE asks for it; without it nothing
// of the trace runs or is loaded.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform.h"
#include "trace/trace_setting.h"
#include "trace/trace_sink.h"
#include "trace/run_trace.h"

namespace tunzo {

// Opens a file for appending records, creating it (readable and writable by
// its owner alone) when it is missing and never truncating it; null when it
// cannot be opened for writing.
using TraceFileOpener = std::function<std::unique_ptr<TraceSink>(const std::string& path)>;

// The trace and what it writes to.
class Trace {
 public:
  // sink: null for pictures alone.
  Trace(Desktop& desktop, std::unique_ptr<TraceSink> sink, RunFacts facts)
      : sink_(std::move(sink)), observer_(desktop, sink_.get(), std::move(facts)) {}
  RunTrace& observer() { return observer_; }

 private:
  std::unique_ptr<TraceSink> sink_;
  RunTrace observer_;
};

// The trace TUNZO_TRACE asks for, over desktop, with the pictures
// TUNZO_SHOTS asks for where pictures (the platform's) is given; null when
// both are off. A trace file that is refused or cannot be opened, or a
// pictures folder that cannot be written, gives one warning on standard
// error, and the run goes on as without that variable.
std::unique_ptr<Trace> StartTrace(Shell& shell, Desktop& desktop, PathStyle style, const TraceFileOpener& open_file,
                                  ScreenPictures* pictures, const std::function<RunFacts()>& facts);

}  // namespace tunzo
