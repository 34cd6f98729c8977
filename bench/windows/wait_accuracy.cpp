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
#include "timing.h"

namespace {

// How much longer than delay milliseconds wait(delay) took, in milliseconds.
template <typename Wait>
double Overshoot(int delay, Wait wait) {
  return 1000.0 * bench::SecondsOf([&] { wait(delay); }) - delay;
}

void PrintRow(const char* name, int delay, const std::vector<double>& overshoots) {
  const bench::Spread spread = bench::SpreadOf(overshoots);
  std::printf("| %s | %d | %zu | %.3f | %.3f | %.3f |\n", name, delay, overshoots.size(), spread.median, spread.p90,
              spread.largest);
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
