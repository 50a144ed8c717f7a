// A chain of folders deeper than the kernel's path limit: every level
// lists, binds and shows its sub-folder, as a shallow one does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "fixtures/fs_fixture.h"

namespace fstest {
namespace {

constexpr int kLevels = 30;                       // 30 x 201 bytes: past PATH_MAX
// One name must stay within the usual 255-byte limit for a single entry, so the depth, not the
// name, makes the path too long: 30 x 201 = 6030 bytes against 4096 on Linux.
const std::string kLevelName = std::string(200, 'd');

class DeepChain : public FsFolderTest {
 protected:
  void SetUp() override {
    FsFolderTest::SetUp();
    int at = open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < kLevels; ++level) {
      ASSERT_EQ(mkdirat(at, kLevelName.c_str(), 0755), 0) << level;
      // Each step names one entry relative to an open parent, so no long path is ever passed to
      // the kernel. The parent is closed only once its child is open.
      const int next = openat(at, kLevelName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      close(at);
      at = next;
    }
    const int leaf = openat(at, "leaf.txt", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    close(leaf);
    close(at);
  }
  // The temporary folder's removal goes by paths: take the chain away first.
  void TearDown() override {
    // Here every level stays open, since removing a folder needs its parent's descriptor: fds[0]
    // is the root and fds[30] the deepest folder.
    std::vector<int> fds = {open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    for (int level = 0; level < kLevels; ++level) {
      fds.push_back(openat(fds.back(), kLevelName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    unlinkat(fds.back(), "leaf.txt", 0);
    // Works from the bottom up, because a folder must be empty to be removed. At level 30 it
    // closes fds[30] and removes that folder through fds[29].
    for (int level = kLevels; level > 0; --level) {
      close(fds[level]);
      unlinkat(fds[level - 1], kLevelName.c_str(), AT_REMOVEDIR);
    }
    close(fds[0]);
    FsFolderTest::TearDown();
  }
};

TEST_F(DeepChain, EveryLevelListsBindsAndShowsItsSubfolder) {
  ComPtr<IShellFolder> folder = ComPtr<IShellFolder>::Share(Folder().Get());
  for (int level = 0; level < kLevels; ++level) {
    SCOPED_TRACE(level);
    std::vector<shellns::OwnedList> items = List(folder.Get(), SHCONTF_FOLDERS);
    ASSERT_EQ(items.size(), 1u);
    LPCITEMIDLIST item = items[0].get();
    SFGAOF attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_VALIDATE;
    ASSERT_EQ(folder->GetAttributesOf(1, &item, &attributes), S_OK);
    // At level 29 the item is the deepest folder, which holds only leaf.txt, so it must not claim
    // a sub-folder.
    EXPECT_EQ(attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER),
              level + 1 < kLevels ? SFGAO_FOLDER | SFGAO_HASSUBFOLDER : SFGAO_FOLDER);
    ComPtr<IShellFolder> next;
    ASSERT_EQ(folder->BindToObject(item, nullptr, IID_IShellFolder, next.PutVoid()), S_OK);
    folder = next;
  }
  // After 30 binds the folder is the deepest one, and finding the file there proves the walk got
  // to the end.
  EXPECT_EQ(ListNames(folder.Get(), SHCONTF_NONFOLDERS), std::vector<std::string>{"leaf.txt"});
}

}  // namespace
}  // namespace fstest
