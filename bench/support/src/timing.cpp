/*
 * Times a job with a monotonic clock and prints its median, spread and ratio to a baseline.
 */
#include "bench_support/timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

double Ms(const std::function<void()>& job) {
  const auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Sorts its own copy, so the caller's order survives. Nine values give index 4; an even count
// gives the upper of the middle two.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Report(const char* job, int n, const std::vector<double>& runs, double baselineMs,
            const char* baseline, int decimals) {
  const double ms = Median(runs);
  const auto [least, most] = std::minmax_element(runs.begin(), runs.end());
  std::printf("%s N=%d: %.*f ms [%.*f..%.*f] = %.2fx %s\n", job, n, decimals, ms, decimals, *least,
              decimals, *most, baselineMs > 0 ? ms / baselineMs : 0.0, baseline);
  std::fflush(stdout);
}
