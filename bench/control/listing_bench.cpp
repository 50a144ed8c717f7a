// Expanding and refreshing a folder of many files in the control on the
// headless back end (refresh-headless-changed: after 1% of the files were
// added and 1% removed), how the expansion grows from 10,000 to 100,000
// files and from 100,000 to 1,000,000, the memory one expansion holds per
// node and what it is made of, what a user's first questions about entries
// in the middle then add (first-question), and how the times vary across
// processes.
#include <malloc.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/nestora.h"
#include "control/shell_node.h"
#include "listing_folder.h"
#include "shellapi/shell.h"
#include "vcl/headless.h"
#include "vcl/tree_view.h"

namespace {

// Bytes held now: the heap's (big blocks are mapped on their own and count
// apart from it) and the chunks that nodes, labels and item ID lists are
// carved from, mapped apart from the heap.
std::size_t HeldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd + TreeNodeChunkBytes() + ShellMallocChunkBytes();
}

// The tree view's own share: bytes a plain tree view holds for as many nodes
// with the same texts.
double PlainTreeBytesPerNode(const TTreeNode* node) {
  auto* plain = new TCustomTreeView(nullptr);
  TTreeNode* parent = plain->Items()->AddChild(nullptr, node->Text());
  malloc_trim(0);
  const std::size_t before = HeldBytes();
  for (int i = 0; i < node->Count(); ++i) plain->Items()->AddChild(parent, node->Item(i)->Text());
  const double bytes = static_cast<double>(HeldBytes() - before) / node->Count();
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

// Per node: the node's own block, its label's block, and its item ID list
// (the shell allocator's chunks the expansion took); the folder's records
// come on top.
struct TNodeParts {
  double node = 0, label = 0, list = 0;
};

TNodeParts PartsPerNode(const TTreeNode* parent, std::size_t listBytes) {
  TNodeParts parts;
  const int n = parent->Count();
  for (int i = 0; i < n; ++i) {
    const TShellNode* node = AsShellNode(parent->Item(i));
    parts.node += sizeof(TShellNode);
    // The pool's block: a length byte (two past 127), the bytes, in 8s.
    const std::size_t length = node->TextView().size();
    parts.label += static_cast<double>((length + (length > 127 ? 2 : 1) + 7) / 8 * 8);
  }
  parts.node /= n;
  parts.label /= n;
  parts.list = static_cast<double>(listBytes) / n;
  return parts;
}

// A user's first clicks on entries of the folder after it was listed (any
// but the newest the listing handed out): how long the first question takes
// and the later ones, and what they add to the bytes held and to the peak.
struct TQuestions {
  double firstMs = 0;
  std::vector<double> laterMs;
  double heldAdded = 0, peakAdded = 0;  // bytes per node
};

TQuestions AskAtRandom(TBench& bench, int nodes) {
  constexpr int kQuestions = 20;
  TTreeNode* parent = bench.Node();
  IShellFolder* folder = AsShellNode(parent)->NodeInfo.ShellFolder.Get();
  const std::size_t heldBefore = HeldBytes();
  const double peakBefore = StatusKb("VmHWM:");
  TQuestions q;
  std::uint32_t pick = 18;
  for (int i = 0; i < kQuestions; ++i) {
    pick = pick * 1103515245u + 12345u;  // the same entries in every build
    const auto at = static_cast<int>(pick % static_cast<std::uint32_t>(nodes - 1));
    const TTreeNode* child = parent->Item(at);
    LPCITEMIDLIST item = AsShellNode(child)->NodeInfo.RelativePidl;
    SFGAOF attributes = SFGAO_VALIDATE | SFGAO_FOLDER | SFGAO_CANRENAME | SFGAO_READONLY;
    HRESULT hr = E_FAIL;
    const double ms = Ms([&] { hr = folder->GetAttributesOf(1, &item, &attributes); });
    if (hr != S_OK) {
      std::fprintf(stderr, "a question about a listed entry failed\n");
      std::exit(1);
    }
    if (i == 0) {
      q.firstMs = ms;
    } else {
      q.laterMs.push_back(ms);
    }
  }
  q.heldAdded = (static_cast<double>(HeldBytes()) - static_cast<double>(heldBefore)) / nodes;
  q.peakAdded = (StatusKb("VmHWM:") - peakBefore) * 1024.0 / nodes;
  return q;
}

// Bytes the heap holds, and the process's peak resident size, per node of
// one expansion, what of it is beyond the tree view's own nodes, and what it
// is made of.
void MemoryPerNode(int n, TFolderKind kind) {
  TBench bench(n, kind);
  const int nodes = bench.Shown();
  bench.Forget();
  malloc_trim(0);
  const std::size_t before = HeldBytes();
  ResetPeakResident();
  const double residentBefore = StatusKb("VmRSS:");
  const std::size_t listsBefore = ShellMallocChunkBytes();
  bench.Expand();
  const std::size_t listBytes = ShellMallocChunkBytes() - listsBefore;
  const double held = static_cast<double>(HeldBytes() - before) / nodes;
  const double peak = (StatusKb("VmHWM:") - residentBefore) * 1024.0 / nodes;
  Check(bench.Count(), nodes, "memory");
  const TNodeParts parts = PartsPerNode(bench.Node(), listBytes);
  // Before the plain tree below raises the peak.
  const TQuestions questions = AskAtRandom(bench, nodes);
  const double peakAfterQuestions = (StatusKb("VmHWM:") - residentBefore) * 1024.0 / nodes;
  const double own = PlainTreeBytesPerNode(bench.Node());
  std::printf(
      "memory %s N=%d: %.0f bytes per node held (%.0f beyond the tree view's own %.0f), "
      "%.0f bytes per node peak resident (%.0f beyond)\n",
      NameOf(kind), n, held, held - own, own, peak, peak - own);
  std::printf(
      "memory %s N=%d parts per node: node %.0f, label %.0f, item ID list %.0f, the rest %.0f "
      "(the folder's records of its entries, the children array)\n",
      NameOf(kind), n, parts.node, parts.label, parts.list,
      held - parts.node - parts.label - parts.list);
  std::vector<double> later = questions.laterMs;
  std::sort(later.begin(), later.end());
  std::printf(
      "first-question %s N=%d: %.3f ms, the next %zu %.3f ms [%.3f..%.3f] each; "
      "%+.0f bytes per node held, %+.0f peak resident, %.0f bytes per node peak resident after "
      "them\n",
      NameOf(kind), n, questions.firstMs, later.size(), Median(later), later.front(), later.back(),
      questions.heldAdded, questions.peakAdded, peakAfterQuestions);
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

std::string Row(const char* job, TFolderKind kind) { return std::string(job) + " " + NameOf(kind); }

void Timings(TBench& bench, TFolderKind kind, int runs = kRuns) {
  const int n = bench.Entries();
  const std::string& folder = bench.Folder();
  const int shown = bench.Shown();
  std::vector<double> bare, bare4, expand, refresh, changed, bareChanged, faults;
  BareListing(folder);
  bench.Forget();
  bench.Expand();  // warm the caches
  for (int run = 0; run < runs; ++run) {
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
  for (int run = 0; run < runs; ++run) {
    bench.Change(run);
    bareChanged.push_back(Ms([&] { Check(BareListing(folder), n, "readdir"); }));
    changed.push_back(Ms([&] { bench.Refresh(); }));
    Check(bench.Count(), shown, "changed refresh");
  }
  ReportAgainstBare(Row("refresh-headless-changed", kind).c_str(), n, changed, Median(bareChanged));
}

// One round's times of the bare loop, an expansion and a refresh.
struct TRound {
  double bare, expand, refresh;
};

TRound Round(TBench& bench) {
  bench.Forget();
  TRound round{};
  round.bare = Ms([&] { Check(BareListing(bench.Folder()), bench.Entries(), "readdir"); });
  round.expand = Ms([&] { bench.Expand(); });
  Check(bench.Count(), bench.Shown(), "expand");
  round.refresh = Ms([&] { bench.Refresh(); });
  Check(bench.Count(), bench.Shown(), "refresh");
  return round;
}

void PrintRatios(const char* job, TFolderKind kind, int from, int to, std::vector<double> ratios,
                 std::vector<double> bare) {
  std::sort(ratios.begin(), ratios.end());
  std::printf("%s %s growth N=%d to %d: %.1fx [%.1f..%.1f] (readdir+fstatat %.1fx)\n", job,
              NameOf(kind), from, to, Median(ratios), ratios.front(), ratios.back(), Median(bare));
}

// Linear work grows tenfold; the bare loop's own growth shows what the
// machine's caches add. The two sizes take turns, and each round's ratio
// compares runs made seconds apart: a load that comes and goes on the
// machine then moves both sides of a ratio alike.
void PrintGrowth(TFolderKind kind, TBench& small, TBench& big, int rounds) {
  std::vector<double> expand, refresh, bare;
  for (int i = 0; i < rounds; ++i) {
    const TRound s = Round(small), b = Round(big);
    bare.push_back(b.bare / s.bare);
    expand.push_back(b.expand / s.expand);
    refresh.push_back(b.refresh / s.refresh);
  }
  PrintRatios("expand-headless", kind, small.Entries(), big.Entries(), expand, bare);
  PrintRatios("refresh-headless-unchanged", kind, small.Entries(), big.Entries(), refresh, bare);
  std::fflush(stdout);
}

// The timing rows of both sizes of one folder, then their growth.
void TimingsAndGrowth(TFolderKind kind, int from, int to, int runs, int rounds) {
  TBench small(from, kind), big(to, kind);
  Timings(small, kind, runs);
  Timings(big, kind, runs);
  PrintGrowth(kind, small, big, rounds);
}

constexpr const char* kProcessRun = "--process-run";
constexpr const char* kMemoryRun = "--memory-run";
constexpr const char* kTimingsRun = "--timings";
constexpr const char* kGrowthRun = "--growth";

std::string SelfPath() {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::perror("/proc/self/exe");
    std::exit(1);
  }
  return std::string(self, static_cast<std::size_t>(length));
}

// Each memory job runs in a process of its own: the tree keeps freed node
// memory for the next fill, which a later job would otherwise not count.
void MemoryInOwnProcess(int n, TFolderKind kind) {
  // The folder is made here: making a million names would leave the job's
  // heap in a state of its own.
  { const TBench made(n, kind); }
  const std::string command = "'" + SelfPath() + "' " + kMemoryRun + " " +
                              std::to_string(static_cast<int>(kind)) + " " + std::to_string(n);
  std::fflush(stdout);
  std::FILE* out = popen(command.c_str(), "r");
  char line[1024];
  while (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) std::fputs(line, stdout);
  if (out == nullptr || pclose(out) != 0) {
    std::fprintf(stderr, "the memory job's process failed\n");
    std::exit(1);
  }
  std::fflush(stdout);
}
constexpr int kProcessN = 10000;
constexpr int kProcesses = 7;

// One process's run for the cross-process rows: the bare loop's median of
// three, the process's first expansion and its second.
int ProcessRun() {
  TBench bench(kProcessN, TFolderKind::Realistic);
  const std::string& folder = bench.Folder();
  BareListing(folder);
  std::vector<double> bare;
  for (int i = 0; i < 3; ++i) bare.push_back(Ms([&] { Check(BareListing(folder), kProcessN, "readdir"); }));
  bench.Forget();
  const double first = Ms([&] { bench.Expand(); });
  bench.Forget();
  const double second = Ms([&] { bench.Expand(); });
  Check(bench.Count(), bench.Shown(), "expand");
  std::printf("%f %f %f\n", Median(bare), first, second);
  return 0;
}

// The same jobs in separate processes, with address-space randomisation off
// as far as the system lets a process turn it off for its children: the
// spread between processes, which the spread within one does not show.
void AcrossProcesses() {
  personality(ADDR_NO_RANDOMIZE);
  std::vector<double> bare, first, second;
  const std::string command = "'" + SelfPath() + "' " + kProcessRun;
  for (int i = 0; i < kProcesses; ++i) {
    std::FILE* out = popen(command.c_str(), "r");
    double b = 0, f = 0, s = 0;
    if (out == nullptr || std::fscanf(out, "%lf %lf %lf", &b, &f, &s) != 3) {
      std::fprintf(stderr, "a process run gave no times\n");
      std::exit(1);
    }
    pclose(out);
    bare.push_back(b);
    first.push_back(f);
    second.push_back(s);
  }
  const double bareMs = Median(bare);
  const std::string rows = std::string(" realistic, ") + std::to_string(kProcesses) + " processes";
  ReportAgainstBare(("readdir+fstatat" + rows).c_str(), kProcessN, bare, bareMs);
  ReportAgainstBare(("expand-headless" + rows + ", first expansion").c_str(), kProcessN, first, bareMs);
  ReportAgainstBare(("expand-headless" + rows + ", second expansion").c_str(), kProcessN, second, bareMs);
}

}  // namespace

int main(int argc, char** argv) {
  InstallHeadless();
  // A folder to keep the bench folders in across runs (a million files take
  // minutes to make).
  KeepFoldersIn(std::getenv(kKeepVariable));
  if (argc > 1 && std::strcmp(argv[1], kProcessRun) == 0) {
    const int status = ProcessRun();
    RemoveDrive();
    return status;
  }
  if (argc > 3 && std::strcmp(argv[1], kMemoryRun) == 0) {
    MemoryPerNode(std::atoi(argv[3]), static_cast<TFolderKind>(std::atoi(argv[2])));
    RemoveDrive();
    return 0;
  }
  // "--timings <kind> <n>": only the timing rows of one folder, for quick
  // comparisons of two builds.
  if (argc > 3 && std::strcmp(argv[1], kTimingsRun) == 0) {
    const auto kind = static_cast<TFolderKind>(std::atoi(argv[2]));
    TBench bench(std::atoi(argv[3]), kind);
    Timings(bench, kind);
    RemoveDrive();
    return 0;
  }
  // "--growth <kind> <from> <to> <rounds>": only the growth lines.
  if (argc > 5 && std::strcmp(argv[1], kGrowthRun) == 0) {
    const auto kind = static_cast<TFolderKind>(std::atoi(argv[2]));
    TBench small(std::atoi(argv[3]), kind), big(std::atoi(argv[4]), kind);
    Round(small);  // warm the caches
    Round(big);
    PrintGrowth(kind, small, big, std::atoi(argv[5]));
    RemoveDrive();
    return 0;
  }
  ShareFoldersWithChildren();
  for (TFolderKind kind : {TFolderKind::Realistic, TFolderKind::Uniform}) {
    MemoryInOwnProcess(100000, kind);
    TimingsAndGrowth(kind, 10000, 100000, kRuns, kRuns);
  }
  // A million files of realistic names: empty, or their data would take
  // about 2 GB of disk; fewer runs, each takes seconds. The growth line gets
  // more rounds: one round's ratio swings by half on a shared machine.
  constexpr int kMillionRuns = 3, kMillionRounds = 9;
  MemoryInOwnProcess(1000000, TFolderKind::RealisticEmpty);
  TimingsAndGrowth(TFolderKind::RealisticEmpty, 100000, 1000000, kMillionRuns, kMillionRounds);
  AcrossProcesses();
  RemoveDrive();
  return 0;
}
