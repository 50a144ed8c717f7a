#include "bench_support/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_support/timing.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

}  // namespace

std::string MakeTempDir(const char* prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string root =
      std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
  if (mkdtemp(root.data()) == nullptr) Fail("mkdtemp");
  return root;
}

void MakeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail(path);
  close(fd);
}

void MakeFiles(const std::string& folder, int n, int folderEvery) {
  char name[64];
  for (int i = 0; i < n; ++i) {
    if (folderEvery > 0 && i % folderEvery == 0) {
      std::snprintf(name, sizeof name, "/folder %06d", i);
      if (mkdir((folder + name).c_str(), 0755) != 0) Fail(folder + name);
    } else {
      std::snprintf(name, sizeof name, "/file-%06d.%s", i, i % 3 == 0 ? "txt" : "png");
      MakeFile(folder + name);
    }
  }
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

void ReportAgainstBare(const char* job, int n, double ms, double bareMs) {
  Report(job, n, ms, bareMs, "readdir+fstatat", 1);
}
