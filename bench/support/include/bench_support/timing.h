// Timing jobs by hand and printing each one's line:
// <job> N=<n>: <median> ms [<min>..<max>] = <ratio>x <baseline>
#pragma once

#include <functional>
#include <vector>

inline constexpr int kRuns = 7;

// Wall-clock milliseconds of one call.
double Ms(const std::function<void()>& job);
double Median(std::vector<double> v);
// The median of the runs with their least and greatest time (the spread
// shows how steady the job is); `decimals` digits after the point; the
// ratio is 0 without a baseline time.
void Report(const char* job, int n, const std::vector<double>& runs, double baselineMs,
            const char* baseline, int decimals);
