// How long the program's wait really lasts, against the delay asked for:
// the layer's PreciseWait beside Wine's or Windows's bare Sleep, timed with
// the performance counter around each wait, the two alternating round
// after round so that the machine's other load weighs on both alike.
//
// Usage: wait_accuracy ROUNDS DELAY_MS
// Prints a table row for each wait: the median, the 90th percentile and the
// largest overshoot in milliseconds. On Windows, Sleep rounds up to the
// 15.6 ms system tick unless some program raised the timer resolution.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

template <typename Wait>
double Overshoot(int delay, Wait wait) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  wait(delay);
  QueryPerformanceCounter(&end);
  return Milliseconds(end.QuadPart - start.QuadPart) - delay;
}

void PrintRow(const char* name, int delay, std::vector<double> overshoots) {
  std::sort(overshoots.begin(), overshoots.end());
  std::printf("| %s | %d | %zu | %.3f | %.3f | %.3f |\n", name, delay, overshoots.size(),
              overshoots[overshoots.size() / 2], overshoots[overshoots.size() * 9 / 10], overshoots.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int rounds = std::max(1, std::atoi(argv[1]));
  const int delay = std::atoi(argv[2]);
  tunzo::win32::PreciseWait precise;
  std::vector<double> ours, sleep;
  for (int i = 0; i < rounds; ++i) {
    ours.push_back(Overshoot(delay, [&](int ms) { precise.Wait(ms); }));
    sleep.push_back(Overshoot(delay, [](int ms) { ::Sleep(static_cast<DWORD>(ms)); }));
  }
  PrintRow("PreciseWait (Tunzo.exe's wait), Wine", delay, ours);
  PrintRow("Sleep, Wine", delay, sleep);
  return 0;
}
