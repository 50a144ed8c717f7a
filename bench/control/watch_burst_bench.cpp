// A folder of 100,000 files expanded in a control that follows the disk;
// another process removes 1,000 of them and makes 1,000 new ones. Timed:
// from the end of that burst until the folder's node shows exactly what the
// folder holds, against the same run's readdir+fstatat of the folder. Also
// the CPU time this process spent while the burst ran and until the tree
// was right, and the refresh alone (the same change made in this process
// and the folder refreshed by hand), which shows where the time goes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "control/nestora.h"
#include "listing_folder.h"
#include "vcl/forms.h"
#include "vcl/headless.h"

namespace {

constexpr int kEntries = 100000;
constexpr int kChanged = 1000;  // removed, and as many made

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// User and system time of the whole process: the window's thread, the
// watcher's and the listing's helpers.
double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// One round's burst: full paths, ready before the other process starts, so
// that it makes only system calls.
struct TBurst {
  std::vector<std::string> removed, added;
};

TBurst PlanBurst(const std::string& folder, const char* tag, int round) {
  const std::vector<std::string> names = Names(folder);
  TBurst burst;
  const std::size_t step = names.size() / kChanged;
  for (int i = 0; i < kChanged; ++i) {
    burst.removed.push_back(folder + "/" + names[static_cast<std::size_t>(i) * step + round % step]);
    char name[64];
    std::snprintf(name, sizeof name, "/%s-%02d-%06d.txt", tag, round, i);
    burst.added.push_back(folder + name);
  }
  return burst;
}

void Apply(const TBurst& burst) {
  for (std::size_t i = 0; i < burst.removed.size(); ++i) {
    unlink(burst.removed[i].c_str());
    const int fd = open(burst.added[i].c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
  }
}

// The node shows every name the folder holds, and nothing else.
bool ShowsFolder(const TTreeNode* node, const TBurst& burst, int entries) {
  if (node->Count() != entries) return false;
  std::unordered_set<std::string> shown;
  shown.reserve(static_cast<std::size_t>(entries));
  for (int i = 0; i < node->Count(); ++i) shown.insert(node->Item(i)->Text());
  const auto name = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  for (const std::string& path : burst.added) {
    if (!shown.count(name(path))) return false;
  }
  for (const std::string& path : burst.removed) {
    if (shown.count(name(path))) return false;
  }
  return true;
}

struct TRound {
  double latencyMs;  // end of the burst to the end of the refresh that made the tree right
  double burstCpuMs;
  double untilRightCpuMs;
  int refreshes;
};

TRound WatchedBurst(TBench& bench, int round) {
  const TBurst burst = PlanBurst(bench.Folder(), "burst", round);
  int refreshes = 0;
  Clock::time_point lastRefresh{};
  bench.Tree()->OnWatchedChange = [&](TShellNode* node, LONG) {
    if (node != bench.Node()) return;
    lastRefresh = Clock::now();
    ++refreshes;
  };
  int ends[2];
  if (pipe(ends) != 0) std::exit(1);
  const double cpuBefore = CpuMs();
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    Apply(burst);
    const Clock::time_point end = Clock::now();  // CLOCK_MONOTONIC, shared by both processes
    (void)!write(ends[1], &end, sizeof end);
    _exit(0);
  }
  close(ends[1]);
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  // The window's loop runs as it would in an application.
  Clock::time_point burstEnd{};
  while (read(ends[0], &burstEnd, sizeof burstEnd) != sizeof burstEnd) {
    Application->ProcessMessages();
    usleep(500);
  }
  close(ends[0]);
  waitpid(child, nullptr, 0);
  const double burstCpu = CpuMs() - cpuBefore;
  int checked = -1;
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
  for (;;) {
    Application->ProcessMessages();
    if (refreshes != checked && lastRefresh > burstEnd) {
      checked = refreshes;
      if (ShowsFolder(bench.Node(), burst, bench.Shown())) break;
    }
    if (Clock::now() > giveUp) {
      std::fprintf(stderr, "watch-burst: the tree did not follow the burst\n");
      std::exit(1);
    }
    usleep(200);
  }
  bench.Tree()->OnWatchedChange = nullptr;
  return {MsBetween(burstEnd, lastRefresh), burstCpu, CpuMs() - cpuBefore, refreshes};
}

// <job> N=<n>: <median><unit> [<min>..<max>]
void PrintSpread(const char* job, const std::vector<double>& runs, const char* unit) {
  std::vector<double> sorted = runs;
  std::sort(sorted.begin(), sorted.end());
  std::printf("%s N=%d: %.1f%s [%.1f..%.1f]\n", job, kEntries, sorted[sorted.size() / 2], unit,
              sorted.front(), sorted.back());
  std::fflush(stdout);
}

}  // namespace

int main() {
  InstallHeadless();
  TBench bench(kEntries, TFolderKind::Uniform);
  bench.Expand();
  Check(bench.Count(), bench.Shown(), "expand");
  bench.Tree()->SetWatchChanges(true);
  std::vector<double> bare, latency, burstCpu, untilRightCpu, refreshes, alone;
  BareListing(bench.Folder());  // warm the caches
  for (int round = 0; round < kRuns; ++round) {
    bare.push_back(Ms([&] { Check(BareListing(bench.Folder()), kEntries, "readdir"); }));
    const TRound r = WatchedBurst(bench, round);
    latency.push_back(r.latencyMs);
    burstCpu.push_back(r.burstCpuMs);
    untilRightCpu.push_back(r.untilRightCpuMs);
    refreshes.push_back(r.refreshes);
    // The same amount of change, made here and refreshed by hand.
    bench.Tree()->SetWatchChanges(false);
    Apply(PlanBurst(bench.Folder(), "alone", round));
    alone.push_back(Ms([&] { bench.Tree()->UpdateTree(); }));
    Check(bench.Count(), bench.Shown(), "refresh");
    bench.Tree()->SetWatchChanges(true);
  }
  const double bareMs = Median(bare);
  ReportAgainstBare("readdir+fstatat uniform", kEntries, bare, bareMs);
  ReportAgainstBare("watch-burst uniform", kEntries, latency, bareMs);
  ReportAgainstBare("watch-burst refresh alone uniform", kEntries, alone, bareMs);
  PrintSpread("watch-burst cpu during the burst", burstCpu, " ms");
  PrintSpread("watch-burst cpu until the tree is right", untilRightCpu, " ms");
  PrintSpread("watch-burst refreshes per burst", refreshes, "");
  RemoveDrive();
  return 0;
}
