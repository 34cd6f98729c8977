// How long the program's wait really lasts, against the delay asked for:
// the layer's PreciseWait timed with the performance counter.
//
// Usage: wait_accuracy [ROUNDS=40]
// Prints, per delay, the median and the largest overshoot in milliseconds,
// and Sleep's for comparison (Sleep rounds up to the 15.6 ms system tick
// on Windows unless some program raised the timer resolution).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/win32/wait_win32.h"

namespace {

double Milliseconds(LONGLONG ticks) {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency);
}

void Measure(const char* name, int delay, int rounds, const std::function<void(int)>& wait) {
  std::vector<double> overshoots;
  for (int i = 0; i < rounds; ++i) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    wait(delay);
    QueryPerformanceCounter(&end);
    overshoots.push_back(Milliseconds(end.QuadPart - start.QuadPart) - delay);
  }
  std::sort(overshoots.begin(), overshoots.end());
  std::printf("| %-11s | %5d | %8.3f | %8.3f |\n", name, delay, overshoots[overshoots.size() / 2], overshoots.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 40;
  tunzo::win32::PreciseWait precise;
  std::printf("| wait        | delay | median overshoot ms | max overshoot ms |\n|---|---|---|---|\n");
  for (const int delay : {1, 5, 10, 20}) {
    Measure("PreciseWait", delay, rounds, [&](int ms) { precise.Wait(ms); });
    Measure("Sleep", delay, rounds, [](int ms) { ::Sleep(static_cast<DWORD>(ms)); });
  }
  return 0;
}
