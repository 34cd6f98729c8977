// What the Windows benchmarks share: a call timed with the performance
// counter, and the spread of many such times.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace bench {

// The seconds a call takes, the counter read right before and after it.
template <typename Call>
double SecondsOf(Call call) {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  call();
  QueryPerformanceCounter(&end);
  return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency);
}

// The median, the 90th percentile and the largest of values (not empty).
struct Spread {
  double median;
  double p90;
  double largest;
};

inline Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values[values.size() * 9 / 10], values.back()};
}

}  // namespace bench
