// Puts the trace in place when TUNZO_TRACE asks for it; without it nothing
// of the trace runs or is loaded.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform.h"
#include "trace/output_files.h"
#include "trace/shots_folder.h"
#include "trace/trace_setting.h"
#include "trace/trace_sink.h"
#include "trace/run_trace.h"

namespace tunzo {

// The trace and what it writes to.
class Trace {
 public:
  // sink: null for pictures alone.
  Trace(Desktop& desktop, std::unique_ptr<TraceSink> sink, RunFacts facts)
      : sink_(std::move(sink)), observer_(desktop, sink_.get(), std::move(facts)) {}
  RunTrace& observer() { return observer_; }
  // The pictures' folder, kept as long as the trace.
  void TakePictures(ScreenPictures& pictures, std::unique_ptr<ShotsFolder> folder,
                    std::function<void(std::string_view)> warn) {
    shots_ = std::move(folder);
    observer_.TakePictures(pictures, *shots_, std::move(warn));
  }

 private:
  std::unique_ptr<TraceSink> sink_;
  std::unique_ptr<ShotsFolder> shots_;
  RunTrace observer_;
};

// The trace TUNZO_TRACE asks for, over desktop, with the pictures
// TUNZO_SHOTS asks for where pictures (the platform's) is given; null when
// both are off. The trace's file and the pictures are written through files.
// A trace file that is refused or cannot be opened, or a pictures folder
// that cannot be made or written, gives one warning on standard error, and
// the run goes on as without that variable.
std::unique_ptr<Trace> StartTrace(Shell& shell, Desktop& desktop, PathStyle style, OutputFiles& files,
                                  ScreenPictures* pictures, const std::function<RunFacts()>& facts);

}  // namespace tunzo
