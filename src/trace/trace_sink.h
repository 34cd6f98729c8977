// Where the trace's records go, and the facts its first record names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/pointer_screen.h"

namespace tunzo {

// Takes one record at a time, without its line end, and writes it as one
// line at once. A write that fails is passed over: the run goes on.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void WriteLine(std::string_view record) = 0;
};

// What the run's first record says about where it runs.
struct RunFacts {
  std::string version;
  std::string display;  // the X display's name, or the Windows desktop's
  // The screen the pointer moves on, read where the run reads it.
  ScreenRect screen;
};

}  // namespace tunzo
