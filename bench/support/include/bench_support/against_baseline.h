// A job and its baseline as benchmarks run in the same program.
#pragma once

#include <benchmark/benchmark.h>

// Runs both, nine repetitions each, and prints for each its median and spread:
// <name> N=<n>: <median> ms [<min>..<max>] = <ratio>x <baseline>
// benchmark::Initialize comes first.
void RunAgainstBaseline(const char* job, void (*jobBody)(benchmark::State&), const char* baseline,
                        void (*baselineBody)(benchmark::State&), int n);
