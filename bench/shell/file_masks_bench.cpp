// MatchFileMaskList over a large folder's names, against std::sort of the
// same names measured in the same run.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench_support/against_baseline.h"
#include "shell/file_masks.h"
#include "shell/mask_list.h"

namespace {

constexpr int kNames = 100000;
const char* const kJob = "MatchFileMaskList";
const char* const kBaseline = "std::sort";

// File names as a folder holds them: mixed extensions and case, some
// without a dot, in no order.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    const char* const extensions[] = {".txt", ".TXT", ".exe", ".doc", ".png",    ".tar.gz",
                                      ".c",   ".h",   "",     ".zzz", ".txt.bak"};
    std::mt19937 random(42);
    std::vector<std::string> v;
    v.reserve(kNames);
    for (int i = 0; i < kNames; ++i) {
      v.push_back("file name " + std::to_string(random() % 1000000) +
                  extensions[random() % std::size(extensions)]);
    }
    return v;
  }();
  return names;
}

void BM_MatchFileMaskList(benchmark::State& state) {
  TStringList masks;
  ParseFileMask("*.exe;*.txt;*.zzz", masks);
  for (auto _ : state) {
    int matched = 0;
    for (const auto& name : Names()) matched += MatchFileMaskList(name, masks);
    benchmark::DoNotOptimize(matched);
  }
}

void BM_Sort(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> names = Names();
    state.ResumeTiming();
    std::sort(names.begin(), names.end());
    benchmark::DoNotOptimize(names.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Names();
  RunAgainstBaseline(kJob, BM_MatchFileMaskList, kBaseline, BM_Sort, kNames);
  benchmark::Shutdown();
  return 0;
}
