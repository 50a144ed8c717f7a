// Lists each virtual folder holding 10,000 items (Trash, Settings, Network,
// the Desktop) through the shell, as the tree does for each item, against
// the file-system folder of as many files in the same run. Each should stay
// within 2x of that. Prints: <folder> N=<items>: <median> ms = <ratio>x fs folder
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_support/folders.h"
#include "bench_support/timing.h"
#include "bench_support/tree_listing.h"
#include "shellapi/shell.h"
#include "winapi/com_ptr.h"

namespace {

constexpr int kItems = 10000;

void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A home whose Trash, settings panels, mounts and desktop each hold kItems
// items; the environment points the shell at it before its first use.
std::string MakeMachine() {
  const std::string root = MakeTempDir("virtbench");
  const std::string home = root + "/home";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
  setenv("XDG_DATA_DIRS", (root + "/share").c_str(), 1);
  setenv("NESTORA_DRIVES", ("C:=" + root).c_str(), 1);
  setenv("NESTORA_MOUNTINFO", (root + "/mountinfo").c_str(), 1);
  Write(home + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
  std::filesystem::create_directories(home + "/Desktop");
  MakeFiles(home + "/Desktop", kItems);
  std::filesystem::create_directories(root + "/fs");
  MakeFiles(root + "/fs", kItems);
  std::string mounts;
  for (int i = 0; i < kItems; ++i) {
    const std::string n = std::to_string(i);
    Write(home + "/.local/share/Trash/files/file-" + n, "x");
    Write(home + "/.local/share/Trash/info/file-" + n + ".trashinfo",
          "[Trash Info]\nPath=/home/me/file-" + n + "\nDeletionDate=2024-03-05T10:20:30\n");
    Write(root + "/share/applications/panel-" + n + ".desktop",
          "[Desktop Entry]\nType=Application\nName=Panel " + n + "\nCategories=Settings;\n");
    mounts += std::to_string(100 + i) + " 1 0:" + n + " / /net/share-" + n +
              " rw - nfs4 server:/export/" + n + " rw\n";
  }
  Write(root + "/mountinfo", mounts);
  return root;
}

ComPtr<IShellFolder> Bind(const char* path_or_null, int csidl) {
  ComPtr<IShellFolder> desktop;
  SHGetDesktopFolder(desktop.Put());
  if (csidl == CSIDL_DESKTOP && path_or_null == nullptr) return desktop;
  LPITEMIDLIST pidl = nullptr;
  if (path_or_null != nullptr) {
    std::u16string wide(path_or_null, path_or_null + std::char_traits<char>::length(path_or_null));
    desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &pidl, nullptr);
  } else {
    SHGetSpecialFolderLocation(nullptr, csidl, &pidl);
  }
  ComPtr<IShellFolder> folder;
  if (pidl != nullptr) desktop->BindToObject(pidl, nullptr, IID_IShellFolder, folder.PutVoid());
  IMalloc* malloc = nullptr;
  SHGetMalloc(&malloc);
  malloc->Free(pidl);
  return folder;
}

}  // namespace

int main() {
  const std::string root = MakeMachine();
  struct Row {
    const char* name;
    ComPtr<IShellFolder> folder;
    int at_least;  // the Desktop also lists its virtual items
  } rows[] = {
      {"fs folder", Bind("C:\\fs", 0), kItems},
      {"Trash", Bind(nullptr, CSIDL_BITBUCKET), kItems},
      {"Settings", Bind(nullptr, CSIDL_CONTROLS), kItems},
      {"Network", Bind(nullptr, CSIDL_NETWORK), kItems},
      {"Desktop", Bind(nullptr, CSIDL_DESKTOP), kItems},
  };
  std::vector<std::vector<double>> ms(std::size(rows));
  for (int run = 0; run <= kRuns; ++run) {  // the first run warms the caches
    for (std::size_t r = 0; r < std::size(rows); ++r) {
      int n = 0;
      const double t = Ms(
          [&] { n = ListAsTheTree(rows[r].folder.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS); });
      if (n < rows[r].at_least) {
        std::fprintf(stderr, "%s listed %d of %d items\n", rows[r].name, n, rows[r].at_least);
        return 1;
      }
      if (run > 0) ms[r].push_back(t);
    }
  }
  const double fs = Median(ms[0]);
  for (std::size_t r = 0; r < std::size(rows); ++r) {
    Report(rows[r].name, kItems, ms[r], fs, "fs folder", 1);
  }
  std::filesystem::remove_all(root);
  return 0;
}
