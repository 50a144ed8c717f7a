// Expanding and refreshing a folder of many files in the control on the
// headless back end (refresh-headless-changed: after 1% of the files were
// added and 1% removed), how the expansion grows from 10,000 to 100,000
// files, and the memory one expansion holds per node.
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>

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

// Bytes the heap holds, and the process's peak resident size, per node of
// one expansion, and what of it is beyond the tree view's own nodes.
void MemoryPerNode(int n) {
  TBench bench(n);
  bench.Forget();
  malloc_trim(0);
  const std::size_t before = HeapInUse();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long peakBefore = usage.ru_maxrss;
  bench.Expand();
  const double held = static_cast<double>(HeapInUse() - before) / n;
  getrusage(RUSAGE_SELF, &usage);
  const double peak = static_cast<double>(usage.ru_maxrss - peakBefore) * 1024.0 / n;
  Check(bench.Count(), n, "memory");
  const double own = PlainTreeBytesPerNode(bench.Node());
  std::printf(
      "memory N=%d: %.0f bytes per node held (%.0f beyond the tree view's own %.0f), "
      "%.0f bytes per node peak resident (%.0f beyond)\n",
      n, held, held - own, own, peak, peak - own);
  std::fflush(stdout);
}

struct TExpandTimes {
  double ms, bareMs;
};

TExpandTimes Timings(int n) {
  TBench bench(n);
  const std::string& folder = bench.Folder();
  std::vector<double> bare, expand, refresh, changed, bareChanged;
  BareListing(folder);
  bench.Forget();
  bench.Expand();  // warm the caches
  for (int run = 0; run < kRuns; ++run) {
    bench.Forget();
    bare.push_back(Ms([&] { Check(BareListing(folder), n, "readdir"); }));
    expand.push_back(Ms([&] { bench.Expand(); }));
    Check(bench.Count(), n, "expand");
    refresh.push_back(Ms([&] { bench.Refresh(); }));
    Check(bench.Count(), n, "refresh");
  }
  const double bareMs = Median(bare);
  ReportAgainstBare("expand-headless", n, Median(expand), bareMs);
  ReportAgainstBare("refresh-headless-unchanged", n, Median(refresh), bareMs);
  for (int run = 0; run < kRuns; ++run) {
    bench.Change(run);
    bareChanged.push_back(Ms([&] { Check(BareListing(folder), n, "readdir"); }));
    changed.push_back(Ms([&] { bench.Refresh(); }));
    Check(bench.Count(), n, "changed refresh");
  }
  ReportAgainstBare("refresh-headless-changed", n, Median(changed), Median(bareChanged));
  return {Median(expand), bareMs};
}

}  // namespace

int main() {
  InstallHeadless();
  MemoryPerNode(100000);
  const TExpandTimes small = Timings(10000), big = Timings(100000);
  // Linear work grows tenfold; the bare loop's own growth shows what the
  // machine's caches add.
  std::printf("expand-headless growth N=10000 to 100000: %.1fx (readdir+fstatat %.1fx)\n",
              big.ms / small.ms, big.bareMs / small.bareMs);
  RemoveDrive();
  return 0;
}
