// Lists a large folder through the file-system folder, as the tree does for
// each item, and asks the icon of each file's type by its name, as the tree's
// thread does when no guess thread helps, against the bare system calls on
// the same folder in the same run, on the realistic and the uniform folder.
// Prints:
// <job> <folder> N=<entries>: <median> ms [<min>..<max>] = <ratio>x readdir+fstatat
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_support/folders.h"
#include "bench_support/timing.h"
#include "bench_support/tree_listing.h"
#include "fs/fs_folder.h"
#include "fs/fs_icons.h"
#include "shellapi/shell.h"

namespace {

constexpr int kEntries = 100000;
constexpr int kFolderEvery = 20;  // one entry in twenty is a folder

int ShellListing(const std::string& root) {
  auto folder = shellns::CreateFsFolder(root, "C:\\bench");
  return ListAsTheTree(folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
}

// The names of the folder's files (not its sub-folders), read once.
std::vector<std::string> FileNames(const std::string& root) {
  std::vector<std::string> names;
  DIR* dir = opendir(root.c_str());
  while (const dirent* e = dir != nullptr ? readdir(dir) : nullptr) {
    if (e->d_type != DT_DIR) names.emplace_back(e->d_name);
  }
  if (dir != nullptr) closedir(dir);
  return names;
}

// The icon of every file's type; the number of entries, as the other jobs
// count them.
int IconsOfNames(const std::vector<std::string>& files, int entries) {
  for (const std::string& name : files) {
    if (shellns::IconForFile(name).name == nullptr) return -1;
  }
  return entries;
}

// Runs the jobs in turns, so that all see the same state of the machine,
// and gives each one's times.
std::vector<std::vector<double>> RunsMs(const std::vector<std::function<int()>>& jobs,
                                        int expected) {
  std::vector<std::vector<double>> ms(jobs.size());
  for (const auto& job : jobs) job();  // warm the caches
  for (int run = 0; run < kRuns; ++run) {
    for (std::size_t j = 0; j < jobs.size(); ++j) {
      int n = 0;
      ms[j].push_back(Ms([&] { n = jobs[j](); }));
      if (n != expected) {
        std::fprintf(stderr, "listed %d of %d entries\n", n, expected);
        std::exit(1);
      }
    }
  }
  return ms;
}

void Rows(const char* kind, const std::string& root) {
  const std::vector<std::string> files = FileNames(root);
  const auto ms =
      RunsMs({[&] { return BareListing(root); }, [&] { return BareListingThreaded(root, 4); },
              [&] { return ShellListing(root); }, [&] { return IconsOfNames(files, kEntries); }},
             kEntries);
  const double bare = Median(ms[0]);
  const char* const jobs[] = {"readdir+fstatat", "readdir+fstatat-4-threads",
                              "EnumObjects+GetAttributesOf+GetDisplayNameOf",
                              "IconForFile-of-each-file"};
  for (std::size_t j = 0; j < ms.size(); ++j) {
    ReportAgainstBare((std::string(jobs[j]) + " " + kind).c_str(), kEntries, ms[j], bare);
  }
}

}  // namespace

int main() {
  const std::string realistic = MakeTempDir("fsbench");
  MakeRealisticFiles(realistic, kEntries);
  Rows("realistic", realistic);
  std::filesystem::remove_all(realistic);
  const std::string uniform = MakeTempDir("fsbench");
  MakeFiles(uniform, kEntries, kFolderEvery);
  Rows("uniform", uniform);
  std::filesystem::remove_all(uniform);
  return 0;
}
