// Expanding and refreshing a folder of many files in the control on the
// headless back end (refresh-headless-changed: after 1% of the files were
// added and 1% removed), how the expansion grows from 10,000 to 100,000
// files, and the memory one expansion holds per node.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/nestora.h"
#include "listing_folder.h"
#include "vcl/headless.h"

namespace {

// Bytes the heap holds now; big blocks are mapped on their own and count
// apart from the heap's.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The tree view's own share: bytes a plain tree view holds for as many nodes
// with the same texts.
double PlainTreeBytesPerNode(const TTreeNode* node) {
  auto* plain = new TCustomTreeView(nullptr);
  TTreeNode* parent = plain->Items()->AddChild(nullptr, node->Text());
  malloc_trim(0);
  const std::size_t before = HeapInUse();
  for (int i = 0; i < node->Count(); ++i) plain->Items()->AddChild(parent, node->Item(i)->Text());
  const double bytes = static_cast<double>(HeapInUse() - before) / node->Count();
  delete plain;
  return bytes;
}

// The peak resident size starts again from the current one, so that each
// folder's expansion is measured on its own.
void ResetPeakResident() {
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (f == nullptr) return;
  std::fputs("5", f);
  std::fclose(f);
}

// A size line of /proc/self/status in kilobytes; 0 when missing.
double StatusKb(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  double kb = 0;
  const std::size_t keyLength = std::strlen(key);
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, key, keyLength) == 0) kb = std::atof(line + keyLength);
  }
  std::fclose(f);
  return kb;
}

// Bytes the heap holds, and the process's peak resident size, per node of
// one expansion, and what of it is beyond the tree view's own nodes.
void MemoryPerNode(int n, TFolderKind kind) {
  TBench bench(n, kind);
  const int nodes = bench.Shown();
  bench.Forget();
  malloc_trim(0);
  const std::size_t before = HeapInUse();
  ResetPeakResident();
  const double residentBefore = StatusKb("VmRSS:");
  bench.Expand();
  const double held = static_cast<double>(HeapInUse() - before) / nodes;
  const double peak = (StatusKb("VmHWM:") - residentBefore) * 1024.0 / nodes;
  Check(bench.Count(), nodes, "memory");
  const double own = PlainTreeBytesPerNode(bench.Node());
  std::printf(
      "memory %s N=%d: %.0f bytes per node held (%.0f beyond the tree view's own %.0f), "
      "%.0f bytes per node peak resident (%.0f beyond)\n",
      NameOf(kind), n, held, held - own, own, peak, peak - own);
  std::fflush(stdout);
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Page faults show how much of a run's time goes to fresh memory.
void PrintFaults(const char* job, int n, std::vector<double> faults) {
  std::sort(faults.begin(), faults.end());
  std::printf("%s N=%d: %.0f minor page faults [%.0f..%.0f]\n", job, n, faults[faults.size() / 2],
              faults.front(), faults.back());
  std::fflush(stdout);
}

struct TExpandTimes {
  double ms, bareMs;
};

std::string Row(const char* job, TFolderKind kind) { return std::string(job) + " " + NameOf(kind); }

TExpandTimes Timings(int n, TFolderKind kind) {
  TBench bench(n, kind);
  const std::string& folder = bench.Folder();
  const int shown = bench.Shown();
  std::vector<double> bare, bare4, expand, refresh, changed, bareChanged, faults;
  BareListing(folder);
  bench.Forget();
  bench.Expand();  // warm the caches
  for (int run = 0; run < kRuns; ++run) {
    bench.Forget();
    bare.push_back(Ms([&] { Check(BareListing(folder), n, "readdir"); }));
    bare4.push_back(Ms([&] { Check(BareListingThreaded(folder, 4), n, "readdir, 4 threads"); }));
    const long faultsBefore = MinorFaults();
    expand.push_back(Ms([&] { bench.Expand(); }));
    faults.push_back(static_cast<double>(MinorFaults() - faultsBefore));
    Check(bench.Count(), shown, "expand");
    refresh.push_back(Ms([&] { bench.Refresh(); }));
    Check(bench.Count(), shown, "refresh");
  }
  const double bareMs = Median(bare);
  ReportAgainstBare(Row("readdir+fstatat", kind).c_str(), n, bare, bareMs);
  ReportAgainstBare(Row("readdir+fstatat-4-threads", kind).c_str(), n, bare4, bareMs);
  ReportAgainstBare(Row("expand-headless", kind).c_str(), n, expand, bareMs);
  PrintFaults(Row("expand-headless", kind).c_str(), n, faults);
  ReportAgainstBare(Row("refresh-headless-unchanged", kind).c_str(), n, refresh, bareMs);
  for (int run = 0; run < kRuns; ++run) {
    bench.Change(run);
    bareChanged.push_back(Ms([&] { Check(BareListing(folder), n, "readdir"); }));
    changed.push_back(Ms([&] { bench.Refresh(); }));
    Check(bench.Count(), shown, "changed refresh");
  }
  ReportAgainstBare(Row("refresh-headless-changed", kind).c_str(), n, changed, Median(bareChanged));
  return {Median(expand), bareMs};
}

}  // namespace

int main() {
  InstallHeadless();
  for (TFolderKind kind : {TFolderKind::Realistic, TFolderKind::Uniform}) {
    MemoryPerNode(100000, kind);
    const TExpandTimes small = Timings(10000, kind), big = Timings(100000, kind);
    // Linear work grows tenfold; the bare loop's own growth shows what the
    // machine's caches add.
    std::printf("expand-headless %s growth N=10000 to 100000: %.1fx (readdir+fstatat %.1fx)\n",
                NameOf(kind), big.ms / small.ms, big.bareMs / small.bareMs);
  }
  RemoveDrive();
  return 0;
}
