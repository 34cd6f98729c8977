// Where the trace's records go, and the facts its first record names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
  std::int32_t screen_width = 0;
  std::int32_t screen_height = 0;
};

}  // namespace tunzo
