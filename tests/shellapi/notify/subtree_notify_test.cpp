// A registration of a folder's subtree follows every folder below it, the
// ones made later too, within the system's limit of watches.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/inotify.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "notify/notify_fixture.h"

namespace {

class SubtreeNotify : public NotifyFixture {
 protected:
  // Both paths are relative to C:'s root. A rename moves a whole folder in one step, so the
  // folders inside it raise no events of their own.
  void Move(const std::string& from, const std::string& to) {
    ASSERT_EQ(rename(Host(from).c_str(), Host(to).c_str()), 0) << from;
  }
};

// Two windows register for the same folder, one with its subtree and one without. The listed
// changes lie at least two levels down, so the single message must be the subtree's; the file made
// last, directly in the folder, reaches both.
TEST_F(SubtreeNotify, ChangesDeepDownReachTheSubtreeNotThePlainRegistration) {
  MakeDir("tree/a/b");
  const ULONG subtree = RegisterPath("C:\\tree", 1, true);
  const ULONG plain = RegisterPath("C:\\tree", 2);
  ASSERT_NE(subtree, 0u);
  ASSERT_NE(plain, 0u);
  // Each change builds on the tree the earlier ones left: the folders made second are filled
  // third, moved fourth and written to at their new place last. The order must stay.
  struct Case {
    const char* what;
    std::function<void()> change;
    LONG kinds;
  } cases[] = {
      {"a file two levels down", [&] { MakeFile("tree/a/b/new.txt"); }, SHCNE_CREATE},
      {"folders made later", [&] { MakeDir("tree/a/b/later/deeper"); }, SHCNE_MKDIR},
      {"a file in the deepest of them", [&] { MakeFile("tree/a/b/later/deeper/f"); }, SHCNE_CREATE},
      {"that folder moved within the tree", [&] { Move("tree/a/b/later", "tree/a/moved"); },
       SHCNE_RENAMEFOLDER},
      {"a file at its new place", [&] { MakeFile("tree/a/moved/deeper/g"); }, SHCNE_CREATE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const std::vector<Posted> posted = services_.Wait(1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, subtree);
    // Only the bits of the case are required, so a message that carries further kinds still
    // passes.
    EXPECT_EQ(posted[0].kinds & c.kinds, c.kinds);
  }
  MakeFile("tree/top.txt");
  EXPECT_EQ(services_.Wait(2).size(), 2u);
}

// Counts watches, one per folder. The tree starts with three (tree, a, b); moving a away leaves
// one, making c/d brings it back to three, and deleting c leaves one again. A watch kept on a
// moved folder would still report changes made outside the tree.
TEST_F(SubtreeNotify, FoldersThatLeaveTheTreeAreLetGo) {
  MakeDir("tree/a/b");
  MakeDir("outside");
  ASSERT_NE(RegisterPath("C:\\tree", 1, true), 0u);
  EXPECT_EQ(ChangeNotifyWatchesAlive(), 3u);

  Move("tree/a", "outside/a");
  EXPECT_EQ(services_.Wait(1).size(), 1u);
  EXPECT_EQ(ChangeNotifyWatchesAlive(), 1u);
  MakeFile("outside/a/b/x");
  EXPECT_TRUE(services_.Quiet().empty());

  MakeDir("tree/c/d");
  EXPECT_EQ(services_.Wait(1).size(), 1u);
  EXPECT_EQ(ChangeNotifyWatchesAlive(), 3u);
  std::filesystem::remove_all(Host("tree/c"));
  const std::vector<Posted> posted = services_.Wait(1);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_TRUE(posted[0].kinds & SHCNE_RMDIR);
  EXPECT_EQ(ChangeNotifyWatchesAlive(), 1u);
}

// The budget LimitedAdder draws on. It is a global because the adder is a plain function that gets
// no context argument.
std::atomic<int> watches_left{0};

// Stands in for inotify_add_watch() with a limited budget. fetch_sub() returns the value before
// the subtraction, so with 3 left the calls see 3, 2 and 1 and go through, and the fourth sees 0
// and fails. ENOSPC is what the real call sets when the user's watch limit is reached.
int LimitedAdder(int fd, const char* path, std::uint32_t mask) {
  if (watches_left.fetch_sub(1) <= 0) {
    errno = ENOSPC;
    return -1;
  }
  return inotify_add_watch(fd, path, mask);
}

// The tree has five folders and the budget allows three, so the walk runs out midway. Registering
// must still succeed and keep those three watches.
TEST_F(SubtreeNotify, AWalkPastTheWatchLimitKeepsWhatItHasAndSaysSoOnce) {
  for (const char* dir : {"tree/1", "tree/2", "tree/3", "tree/4"}) MakeDir(dir);
  watches_left = 3;
  // Clears the report state, so that one made earlier in this process can't keep this walk quiet.
  shellns::ResetWatchLimitReportForTesting();
  shellns::SetWatchAdderForTesting(LimitedAdder);
  testing::internal::CaptureStderr();
  const ULONG id = RegisterPath("C:\\tree", 1, true);
  // The capture ends before the first assertion that can return early, so stderr is not left
  // redirected.
  const std::string said = testing::internal::GetCapturedStderr();
  shellns::SetWatchAdderForTesting(nullptr);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(ChangeNotifyWatchesAlive(), 3u);
  EXPECT_NE(said.find("limit"), std::string::npos);
  // The first and the last occurrence being the same one proves that the word was printed once.
  EXPECT_EQ(said.find("limit"), said.rfind("limit")) << said;
  MakeFile("tree/top.txt");
  // A file made directly in the folder is still told, so the top folder must be among the three
  // that got a watch.
  EXPECT_EQ(services_.Wait(1).size(), 1u);
}

}  // namespace
