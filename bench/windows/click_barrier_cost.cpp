// What one check of the desktop before a click costs under Wine (or on
// Windows): the facts Tunzo.exe reads and the decision it makes, timed with
// the performance counter. The first check loads wtsapi32 and is shown
// apart; the rest give the median, the 90th percentile and the largest.
//
// Usage: click_barrier_cost ROUNDS
// Prints a table row in microseconds, and what the last check found.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/windows_desktop_state.h"
#include "platform/win32/desktop_facts_win32.h"
#include "timing.h"

namespace {

// One check, as DesktopWin32::FindClickBarrier makes it; its time in
// microseconds, and whether it found a barrier.
double TimedCheck(bool& blocked) {
  return 1e6 * bench::SecondsOf([&] {
    blocked = tunzo::DecideWindowsClickBarrier(tunzo::win32::ReadDesktopFacts()).has_value();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int rounds = std::max(1, std::atoi(argv[1]));
  bool blocked = false;
  const double first = TimedCheck(blocked);
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) times.push_back(TimedCheck(blocked));
  const bench::Spread spread = bench::SpreadOf(times);
  std::printf("| %.0f | %d | %.1f | %.1f | %.1f | %s |\n", first, rounds, spread.median, spread.p90, spread.largest,
              blocked ? "a barrier" : "none");
  return 0;
}
