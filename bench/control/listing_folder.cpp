#include "listing_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "control/nestora.h"

namespace {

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

}  // namespace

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

void Check(int got, int want, const char* what) {
  if (got != want) {
    std::fprintf(stderr, "%s: %d nodes, %d entries\n", what, got, want);
    std::exit(1);
  }
}

void RemoveDrive() { std::filesystem::remove_all(DriveRoot()); }

TBench::TBench(int n, TWinControl* parent)
    : FN(n), FName("big-" + std::to_string(n)), FBig(DriveRoot() + "/" + FName) {
  std::filesystem::create_directory(FBig);
  char name[64];
  for (int i = 0; i < n; ++i) {
    std::snprintf(name, sizeof name, "/file-%06d.%s", i, i % 3 == 0 ? "txt" : "png");
    MakeFile(FBig + name);
  }
  FTree = new TNestora(parent);
  if (parent) FTree->SetParent(parent);
  FTree->SetOptions({TF_FOLDERS, TF_NONFOLDERS});
  FTree->SetRootUsePidl(false);
  FTree->SetRootDir("C:\\");
  FTree->HandleNeeded();
  FNode = FindBig();
}

TBench::~TBench() {
  delete FTree;
  std::filesystem::remove_all(FBig);
}

int TBench::Count() const { return FNode->Count(); }

void TBench::Forget() {
  FNode->Collapse(false);
  FNode->DeleteChildren();
  FNode->SetHasChildren(true);
}

void TBench::Expand() { FNode->Expand(false); }

void TBench::Refresh() { FTree->UpdateTree(); }

void TBench::Change(int round) {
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
    const std::size_t at =
        static_cast<std::size_t>(i) * step + static_cast<std::size_t>(round) % step;
    unlink((FBig + "/" + names[at]).c_str());
  }
}

TTreeNode* TBench::FindBig() {
  TTreeNode* root = FTree->Items()->GetFirstNode();
  for (int i = 0; root && i < root->Count(); ++i) {
    if (root->Item(i)->Text() == FName) return root->Item(i);
  }
  std::fprintf(stderr, "no node for the folder\n");
  std::exit(1);
}
