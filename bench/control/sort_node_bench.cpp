// SortNode of one node with a large folder's files as its children, on the
// real namespace, against std::sort of the same names measured in the same
// run. Prints: SortNode N=<files>: <median> ms = <ratio>x std::sort
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "control/nestora.h"
#include "shellapi/shell.h"
#include "vcl/forms.h"
#include "vcl/headless.h"

namespace {

constexpr int kFiles = 100000;
constexpr int kRepetitions = 9;
const char* const kJob = "SortNode";
const char* const kBaseline = "std::sort";

std::string MakeDrive(std::vector<std::string>& names) {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/sortbench.XXXXXX";
  if (mkdtemp(root.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  const std::string folder = root + "/big";
  mkdir(folder.c_str(), 0755);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  const char* const extensions[] = {".txt", ".png", ".doc", ".tar.gz", ""};
  std::mt19937 random(42);
  for (int i = 0; i < kFiles; ++i) {
    std::string name = "file " + std::to_string(random() % 1000000) + "-" + std::to_string(i) +
                       extensions[random() % std::size(extensions)];
    close(openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    names.push_back(std::move(name));
  }
  close(dir);
  return root;
}

void RemoveDrive(const std::string& root) {
  nftw(
      root.c_str(), [](const char* p, const struct stat*, int, FTW*) { return remove(p); }, 64,
      FTW_DEPTH | FTW_PHYS);
}

// Gives the children a new random order, so each sort starts unsorted.
void Shuffle(TShellNode* root, std::mt19937& random) {
  std::unordered_map<TTreeNode*, std::uint32_t> keys;
  for (TTreeNode* n = root->GetFirstChild(); n; n = n->getNextSibling()) keys[n] = random();
  root->CustomSort(
      [&](TTreeNode* a, TTreeNode* b, std::intptr_t) {
        return keys[a] < keys[b] ? -1 : keys[a] > keys[b] ? 1 : 0;
      },
      0);
}

TNestora* tree = nullptr;
std::vector<std::string> names;

void BM_SortNode(benchmark::State& state) {
  TShellNode* root = static_cast<TShellNode*>(tree->Items()->GetFirstNode());
  std::mt19937 random(7);
  for (auto _ : state) {
    state.PauseTiming();
    Shuffle(root, random);
    state.ResumeTiming();
    tree->SortNode(root, false);
  }
}

void BM_Sort(benchmark::State& state) {
  std::mt19937 random(7);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    state.ResumeTiming();
    std::sort(shuffled.begin(), shuffled.end());
    benchmark::DoNotOptimize(shuffled.data());
  }
}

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

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string drive = MakeDrive(names);
  setenv("NESTORA_DRIVES", ("C:=" + drive).c_str(), 1);
  InstallHeadless();
  auto* form = new TForm(nullptr);
  tree = new TNestora(form);
  tree->SetParent(form);
  tree->SetRootUsePidl(false);
  tree->SetRootDir("C:\\big");
  tree->SetOptions({TF_NONFOLDERS});
  tree->HandleNeeded();  // lists the files as the root's children
  auto* root = static_cast<TShellNode*>(tree->Items()->GetFirstNode());
  if (root->Count() != kFiles) {
    std::fprintf(stderr, "listed %d of %d files\n", root->Count(), kFiles);
    return 1;
  }

  for (auto* b : {benchmark::RegisterBenchmark(kJob, BM_SortNode),
                  benchmark::RegisterBenchmark(kBaseline, BM_Sort)}) {
    b->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double baseline = reporter.medians[kBaseline];
  for (const char* job : {kJob, kBaseline}) {
    const double ms = reporter.medians[job];
    std::printf("%s N=%d: %.2f ms = %.2fx %s\n", job, kFiles, ms,
                baseline > 0 ? ms / baseline : 0.0, kBaseline);
  }
  TComponent::Free(form);
  RemoveDrive(drive);
  benchmark::Shutdown();
  return 0;
}
