// Expanding and refreshing a folder of many files in the control on the
// headless back end, against the bare system calls over the same folder in
// the same run. Prints: <job> N=<entries>: <median> ms = <ratio>x readdir+fstatat
// (refresh-headless-changed: after 1% of the files were added and 1% removed).
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "control/nestora.h"
#include "shellapi/shell.h"
#include "vcl/headless.h"

namespace {

constexpr int kRuns = 7;
constexpr int kChangedPercent = 1;  // of the files added and removed before a refresh

std::string MakeTemp() {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/listbench.XXXXXX";
  if (mkdtemp(root.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return root;
}

void MakeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  close(fd);
}

int BareListing(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  const int fd = dirfd(dir);
  int n = 0;
  struct stat st;
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) ++n;
  }
  closedir(dir);
  return n;
}

double Ms(const std::function<void()>& job) {
  const auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Report(const char* job, int n, double ms, double bare) {
  std::printf("%s N=%d: %.1f ms = %.2fx readdir+fstatat\n", job, n, ms, ms / bare);
  std::fflush(stdout);
}

// Drive C: for the whole run (the namespace reads the drive map once).
const std::string& DriveRoot() {
  static const std::string root = [] {
    std::string made = MakeTemp();
    std::filesystem::create_directories(made + "/home");
    setenv("NESTORA_DRIVES", ("C:=" + made).c_str(), 1);
    setenv("HOME", (made + "/home").c_str(), 1);
    return made;
  }();
  return root;
}

// A folder of n files on drive C:, and a control whose root is C:\ with
// files shown.
class TBench {
 public:
  explicit TBench(int n)
      : FN(n), FName("big-" + std::to_string(n)), FBig(DriveRoot() + "/" + FName) {
    std::filesystem::create_directory(FBig);
    char name[64];
    for (int i = 0; i < n; ++i) {
      std::snprintf(name, sizeof name, "/file-%06d.%s", i, i % 3 == 0 ? "txt" : "png");
      MakeFile(FBig + name);
    }
    InstallHeadless();
    FTree = new TNestora(nullptr);
    FTree->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
    FTree->SetRootUsePidl(false);
    FTree->SetRootDir("C:\\");
    FTree->HandleNeeded();
    FNode = FindBig();
  }
  ~TBench() {
    delete FTree;
    std::filesystem::remove_all(FBig);
  }

  int Count() const { return FNode->Count(); }
  const std::string& Folder() const { return FBig; }

  // The node collapsed and without children, as before its first expansion.
  void Forget() {
    FNode->Collapse(false);
    FNode->DeleteChildren();
    FNode->SetHasChildren(true);
  }
  void Expand() { FNode->Expand(false); }
  void Refresh() { FTree->UpdateTree(); }
  // Adds and removes kChangedPercent of the files.
  void Change(int round) {
    const int changes = FN * kChangedPercent / 100;
    char name[64];
    for (int i = 0; i < changes; ++i) {
      std::snprintf(name, sizeof name, "/added-%02d-%06d.txt", round, i);
      MakeFile(FBig + name);
    }
    // Spread over the folder, never the files just added.
    const std::string fresh = "added-" + std::to_string(100 + round).substr(1);
    DIR* dir = opendir(FBig.c_str());
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
      if (e->d_name[0] != '.' && std::strncmp(e->d_name, fresh.c_str(), fresh.size()) != 0) {
        names.emplace_back(e->d_name);
      }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    const std::size_t step = names.size() / static_cast<std::size_t>(changes);
    for (int i = 0; i < changes; ++i) {
      unlink((FBig + "/" +
              names[static_cast<std::size_t>(i) * step + static_cast<std::size_t>(round) % step])
                 .c_str());
    }
  }

 private:
  TTreeNode* FindBig() {
    TTreeNode* root = FTree->Items()->GetFirstNode();
    for (int i = 0; root && i < root->Count(); ++i) {
      if (root->Item(i)->Text() == FName) return root->Item(i);
    }
    std::fprintf(stderr, "no node for the folder\n");
    std::exit(1);
  }

  int FN;
  std::string FName;
  std::string FBig;
  TNestora* FTree = nullptr;
  TTreeNode* FNode = nullptr;
};

void Check(int got, int want, const char* what) {
  if (got != want) {
    std::fprintf(stderr, "%s: %d nodes, %d entries\n", what, got, want);
    std::exit(1);
  }
}

// Bytes the heap holds, and the process's peak resident size, per node of
// one expansion.
void MemoryPerNode(int n) {
  TBench bench(n);
  bench.Forget();
  malloc_trim(0);
  const std::size_t before = mallinfo2().uordblks;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long peakBefore = usage.ru_maxrss;
  bench.Expand();
  const std::size_t after = mallinfo2().uordblks;
  getrusage(RUSAGE_SELF, &usage);
  Check(bench.Count(), n, "memory");
  std::printf("memory N=%d: %.0f bytes per node held, %.0f bytes per node peak resident\n", n,
              static_cast<double>(after - before) / n,
              static_cast<double>(usage.ru_maxrss - peakBefore) * 1024.0 / n);
  std::fflush(stdout);
}

void Timings(int n) {
  TBench bench(n);
  const std::string& folder = bench.Folder();
  std::vector<double> bare, expand, refresh, changed;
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
  Report("expand-headless", n, Median(expand), bareMs);
  Report("refresh-headless-unchanged", n, Median(refresh), bareMs);
  std::vector<double> bareChanged;
  for (int run = 0; run < kRuns; ++run) {
    bench.Change(run);
    bareChanged.push_back(Ms([&] { Check(BareListing(folder), n, "readdir"); }));
    changed.push_back(Ms([&] { bench.Refresh(); }));
    Check(bench.Count(), n, "changed refresh");
  }
  Report("refresh-headless-changed", n, Median(changed), Median(bareChanged));
}

}  // namespace

int main() {
  MemoryPerNode(100000);
  for (int n : {10000, 100000}) Timings(n);
  std::filesystem::remove_all(DriveRoot());
  return 0;
}
