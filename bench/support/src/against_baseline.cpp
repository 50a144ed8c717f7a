/*
 * Runs a job and its baseline through Google Benchmark and prints one line for each. RunsReporter
 * gathers the repetition times by benchmark name, and RunAgainstBaseline then takes the baseline's
 * median as the divisor for both lines.
 */
#include "bench_support/against_baseline.h"

#include <map>
#include <string>
#include <vector>

#include "bench_support/timing.h"

namespace {

constexpr int kRepetitions = 9;

// Keeps each repetition's time per iteration and prints nothing else.
class RunsReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      // With repetitions the library also reports aggregates such as mean and deviation, which
      // would distort the median if kept.
      if (run.run_type == Run::RT_Iteration) {
        // function_name lacks the "/repeats:9" suffix, so RunAgainstBaseline can look up by plain
        // name.
        ms[run.run_name.function_name].push_back(run.GetAdjustedRealTime() / 1e6);  // ns to ms
      }
    }
  }
  std::map<std::string, std::vector<double>> ms;
};

}  // namespace

void RunAgainstBaseline(const char* job, void (*jobBody)(benchmark::State&), const char* baseline,
                        void (*baselineBody)(benchmark::State&), int n) {
  for (auto* b : {benchmark::RegisterBenchmark(job, jobBody),
                  benchmark::RegisterBenchmark(baseline, baselineBody)}) {
    b->Repetitions(kRepetitions)->Unit(benchmark::kNanosecond);
  }
  RunsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double baselineMs = Median(reporter.ms[baseline]);
  for (const char* name : {job, baseline}) {
    Report(name, n, reporter.ms[name], baselineMs, baseline, 2);
  }
}
