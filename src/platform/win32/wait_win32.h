// Waiting a number of milliseconds, accurate to well under the 15.6 ms
// system tick where Windows offers a high-resolution timer.
#pragma once

#include <cstdint>

#include "platform/win32/handles_win32.h"

namespace tunzo::win32 {

class PreciseWait {
 public:
  PreciseWait();
  // Blocks the calling thread for the whole delay (milliseconds, positive).
  void Wait(std::int32_t milliseconds);

 private:
  // A high-resolution waitable timer; none where Windows lacks them (before
  // Windows 10 1803), and then Sleep, which rounds up to the system tick.
  UniqueKernelObject timer_;
};

}  // namespace tunzo::win32
