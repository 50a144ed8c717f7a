// Lists a large folder through the file-system folder, as the tree does for
// each item, against the bare system calls on the same folder in the same
// run. Prints: <job> N=<entries>: <median> ms = <ratio>x readdir+fstatat
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fs_folder.h"
#include "shellapi/shell.h"

namespace {

constexpr int kEntries = 100000;
constexpr int kFolderEvery = 20;  // one entry in twenty is a folder
constexpr int kRuns = 7;
constexpr SFGAOF kListingMask = 0xF70F0177;

std::string MakeFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/fsbench.XXXXXX";
  if (mkdtemp(root.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  const int dir = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  char name[64];
  for (int i = 0; i < kEntries; ++i) {
    if (i % kFolderEvery == 0) {
      std::snprintf(name, sizeof name, "folder %06d", i);
      mkdirat(dir, name, 0755);
    } else {
      std::snprintf(name, sizeof name, "file-%06d.%s", i, i % 3 == 0 ? "txt" : "png");
      close(openat(dir, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
  }
  close(dir);
  return root;
}

void RemoveFolder(const std::string& root) {
  nftw(
      root.c_str(), [](const char* p, const struct stat*, int, FTW*) { return remove(p); }, 64,
      FTW_DEPTH | FTW_PHYS);
}

int BareListing(const std::string& root) {
  DIR* dir = opendir(root.c_str());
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

int ShellListing(const std::string& root) {
  IMalloc* malloc = nullptr;
  SHGetMalloc(&malloc);
  auto folder = shellns::CreateFsFolder(root, "C:\\bench");
  ComPtr<IEnumIDList> e;
  if (folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
                          e.Put()) != S_OK) {
    return -1;
  }
  int n = 0;
  LPITEMIDLIST pidl = nullptr;
  ULONG got = 0;
  while (e->Next(1, &pidl, &got) == S_OK) {
    LPCITEMIDLIST item = pidl;
    SFGAOF attributes = kListingMask;
    if (folder->GetAttributesOf(1, &item, &attributes) == S_OK) ++n;
    STRRET name;
    if (folder->GetDisplayNameOf(pidl, SHGDN_NORMAL, &name) == S_OK && name.uType == STRRET_WSTR) {
      malloc->Free(name.pOleStr);
    }
    malloc->Free(pidl);
  }
  return n;
}

// Runs the jobs in turns, so that both see the same state of the machine,
// and gives each one's median time.
std::vector<double> MedianMs(const std::vector<std::function<int()>>& jobs, int expected) {
  std::vector<std::vector<double>> ms(jobs.size());
  for (const auto& job : jobs) job();  // warm the caches
  for (int run = 0; run < kRuns; ++run) {
    for (std::size_t j = 0; j < jobs.size(); ++j) {
      const auto start = std::chrono::steady_clock::now();
      const int n = jobs[j]();
      const auto end = std::chrono::steady_clock::now();
      if (n != expected) {
        std::fprintf(stderr, "listed %d of %d entries\n", n, expected);
        std::exit(1);
      }
      ms[j].push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  }
  std::vector<double> medians;
  for (auto& m : ms) {
    std::sort(m.begin(), m.end());
    medians.push_back(m[m.size() / 2]);
  }
  return medians;
}

}  // namespace

int main() {
  const std::string root = MakeFolder();
  const auto medians =
      MedianMs({[&] { return BareListing(root); }, [&] { return ShellListing(root); }}, kEntries);
  RemoveFolder(root);
  const double bare = medians[0], shell = medians[1];
  std::printf("readdir+fstatat N=%d: %.1f ms = %.2fx readdir+fstatat\n", kEntries, bare, 1.0);
  std::printf(
      "EnumObjects+GetAttributesOf+GetDisplayNameOf N=%d: %.1f ms = %.2fx readdir+fstatat\n",
      kEntries, shell, shell / bare);
  return 0;
}
