#include "bench_support/against_baseline.h"

#include <map>
#include <string>
#include <vector>

#include "bench_support/timing.h"

namespace {

constexpr int kRepetitions = 9;

// Keeps the median of each job and prints nothing else.
class MedianReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.aggregate_name == "median") {
        medians[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e6;  // ns to ms
      }
    }
  }
  std::map<std::string, double> medians;
};

}  // namespace

void RunAgainstBaseline(const char* job, void (*jobBody)(benchmark::State&), const char* baseline,
                        void (*baselineBody)(benchmark::State&), int n) {
  for (auto* b : {benchmark::RegisterBenchmark(job, jobBody),
                  benchmark::RegisterBenchmark(baseline, baselineBody)}) {
    b->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double baselineMs = reporter.medians[baseline];
  for (const char* name : {job, baseline}) {
    Report(name, n, reporter.medians[name], baselineMs, baseline, 2);
  }
}
