// How often a listing reads its source: the tree validates every item it
// lists, and each validation must not read the whole source again. The
// kernel counts the opens (inotify), so nothing in the shell is widened.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/xdg_home_fixture.h"
#include "items/item_lists.h"
#include "virtual/sources/mountinfo_source.h"

namespace {

constexpr int kItems = 40;
constexpr SFGAOF kListingMask = 0xF70F0177;  // the tree's attributes, SFGAO_VALIDATE among them

// Counts the opens of the files in a folder, or of one file, from now on.
// The closes are watched too: the kernel merges an event into an equal one
// at the end of the queue, so opens of one file count only between closes.
class OpenCounter {
 public:
  explicit OpenCounter(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0) << path;
  }
  ~OpenCounter() { close(fd_); }
  int Opens() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->mask & IN_OPEN) ++opens_;
        p += sizeof(inotify_event) + event->len;
      }
    }
    return opens_;
  }

 private:
  int fd_;
  int opens_ = 0;
};

class SourceReads : public XdgHomeFixture {
 protected:
  // Lists the folder as the tree does: every item's attributes, validated,
  // its name, its parsing name, its icons and its path. The number of items.
  int ListAsTheTreeDoes(int csidl) {
    const shellns::OwnedList where = Locate(csidl);
    ComPtr<IShellFolder> folder = csidl == CSIDL_DESKTOP ? Desktop() : Folder(csidl);
    ComPtr<IEnumIDList> list;
    EXPECT_EQ(folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, list.Put()), S_OK);
    int n = 0;
    LPITEMIDLIST pidl = nullptr;
    ULONG got = 0;
    while (list && list->Next(1, &pidl, &got) == S_OK) {
      shellns::OwnedList item(pidl);
      LPCITEMIDLIST one = item.get();
      SFGAOF attributes = kListingMask;
      EXPECT_EQ(folder->GetAttributesOf(1, &one, &attributes), S_OK);
      for (SHGDNF flags : {SHGDN_NORMAL, SHGDN_FORPARSING}) {
        STRRET name;
        EXPECT_EQ(folder->GetDisplayNameOf(one, flags, &name), S_OK);
        if (name.uType == STRRET_WSTR) {
          IMalloc* malloc = nullptr;
          SHGetMalloc(&malloc);
          malloc->Free(name.pOleStr);
        }
      }
      shellns::OwnedList absolute(shellns::JoinItems(where.get(), one));
      for (UINT open : {0u, SHGFI_OPENICON}) Icon(absolute.get(), open);
      char path[MAX_PATH];
      SHGetPathFromIDListA(absolute.get(), path);
      ++n;
    }
    return n;
  }
};

TEST_F(SourceReads, EachListingReadsEachSourceFileOnce) {
  const std::string trash = DataHome() + "/Trash";
  const std::string panels = Root() + "/usr/share/applications";
  std::string mounts;
  for (int i = 0; i < kItems; ++i) {
    const std::string n = std::to_string(i);
    WriteFile(trash + "/files/f" + n, "x");
    WriteFile(trash + "/info/f" + n + ".trashinfo",
              "[Trash Info]\nPath=/home/me/f" + n + "\nDeletionDate=2024-03-05T10:20:30\n");
    WriteFile(panels + "/p" + n + ".desktop",
              "[Desktop Entry]\nType=Application\nName=P" + n + "\nCategories=Settings;\n");
    mounts +=
        std::to_string(100 + i) + " 1 0:" + n + " / /net/s" + n + " rw - nfs4 srv:/" + n + " rw\n";
    MakeFile("home/me/Desktop/d" + n);
  }
  WriteFile(shellns::MountInfoPath(), mounts);

  const struct {
    const char* name;
    int csidl;
    std::string watched;
    int items, opens;
  } rows[] = {
      // Each info file or entry once, and the folder that holds them.
      {"Trash", CSIDL_BITBUCKET, trash + "/info", kItems, kItems + 1},
      {"Settings", CSIDL_CONTROLS, panels, kItems, kItems + 1},
      {"Network", CSIDL_NETWORK, shellns::MountInfoPath(), kItems, 1},
      // The desktop's folder comes from user-dirs.dirs, read once at most.
      {"Desktop", CSIDL_DESKTOP, ConfigHome() + "/user-dirs.dirs", kItems, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ListAsTheTreeDoes(row.csidl);  // a first use may read what it needs once
    OpenCounter counter(row.watched);
    EXPECT_GE(ListAsTheTreeDoes(row.csidl), row.items);
    EXPECT_LE(counter.Opens(), row.opens);
  }
}

// A listing after the first opens only the files that changed since.
TEST_F(SourceReads, UnchangedFilesAreNotOpenedAgain) {
  const std::string trash = DataHome() + "/Trash";
  const std::string panels = Root() + "/usr/share/applications";
  for (int i = 0; i < kItems; ++i) {
    const std::string n = std::to_string(i);
    WriteFile(trash + "/files/f" + n, "x");
    WriteFile(trash + "/info/f" + n + ".trashinfo", "[Trash Info]\nPath=/home/me/f" + n + "\n");
    WriteFile(panels + "/p" + n + ".desktop",
              "[Desktop Entry]\nName=P" + n + "\nCategories=Settings;\n");
  }
  // A file added before the others moves them all to later places.
  const struct {
    const char* name;
    int csidl;
    std::string folder, changed;
    std::vector<std::pair<std::string, std::string>> added;
  } rows[] = {
      {"Trash",
       CSIDL_BITBUCKET,
       trash + "/info",
       trash + "/info/f7.trashinfo",
       {{trash + "/files/a0", "x"}, {trash + "/info/a0.trashinfo", "[Trash Info]\nPath=/a0\n"}}},
      {"Settings",
       CSIDL_CONTROLS,
       panels,
       panels + "/p7.desktop",
       {{panels + "/a0.desktop", "[Desktop Entry]\nName=A0\nCategories=Settings;\n"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ListAsTheTreeDoes(row.csidl);
    OpenCounter unchanged(row.folder);
    EXPECT_EQ(ListAsTheTreeDoes(row.csidl), kItems);
    EXPECT_EQ(unchanged.Opens(), 1);  // the folder
    WriteFile(row.changed, "[Trash Info]\n");
    OpenCounter one_changed(row.folder);
    EXPECT_EQ(ListAsTheTreeDoes(row.csidl), kItems - 1);
    EXPECT_EQ(one_changed.Opens(), 2);
    for (const auto& [path, text] : row.added) WriteFile(path, text);
    OpenCounter one_added(row.folder);
    EXPECT_EQ(ListAsTheTreeDoes(row.csidl), kItems);
    EXPECT_EQ(one_added.Opens(), 2);
  }
}

}  // namespace
