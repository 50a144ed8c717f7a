// Folders deeper than MAX_PATH are followed; past the kernel's own path
// limit a registration is refused without harm.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "notify/notify_fixture.h"

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DeepNotify : public NotifyFixture {};

TEST_F(DeepNotify, AFolderDeeperThanMaxPathIsFollowed) {
  std::string rel = "deep";
  // Four levels of 81 characters after "deep" make 328, and with "C:\" the Windows path has 331,
  // past the 260 of MAX_PATH.
  for (int level = 0; level < 4; ++level) rel += "/" + std::string(80, 'd');
  MakeDir(rel);
  std::string windows = "C:\\" + rel;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  ASSERT_GT(windows.size(), static_cast<std::size_t>(MAX_PATH));
  const ULONG id = RegisterPath(windows);
  ASSERT_NE(id, 0u);
  MakeFile(rel + "/x");
  const std::vector<Posted> posted = services_.Wait(1);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, id);
  EXPECT_TRUE(posted[0].kinds & SHCNE_CREATE);
}

TEST_F(DeepNotify, AFolderPastThePathLimitIsRefused) {
  constexpr int kLevels = 22;  // 22 x 201 bytes: past PATH_MAX
  const std::string name(200, 'p');
  // Each level is made relative to its parent's descriptor, because a single path to the deepest
  // folder would exceed PATH_MAX and be rejected.
  std::vector<int> fds = {open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
  for (int level = 0; level < kLevels; ++level) {
    ASSERT_EQ(mkdirat(fds.back(), name.c_str(), 0755), 0) << level;
    fds.push_back(openat(fds.back(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
  std::string windows = "C:";
  for (int level = 0; level < kLevels; ++level) windows += "\\" + name;
  // "C:" and 22 times 201 characters make 4424, above the 4096 of PATH_MAX.
  ASSERT_GT(windows.size(), static_cast<std::size_t>(PATH_MAX));
  {
    const shellns::OwnedList pidl = Parse(windows);
    // Parsing must succeed, so that the refusal comes from the registration itself.
    ASSERT_TRUE(pidl);
    EXPECT_EQ(Register(pidl.get()), 0u);
  }
  EXPECT_EQ(ChangeNotifyWatchesAlive(), 0u);
  EXPECT_EQ(ChangeNotifyRegistrationsAlive(), 0u);
  // The temporary folder's removal goes by paths: take the chain away first.
  for (int level = kLevels; level > 0; --level) {
    // Goes from the deepest level up, since only an empty folder can be removed. fds[level - 1] is
    // the parent that holds the folder of this level, and fds[0] is the root.
    close(fds[level]);
    unlinkat(fds[level - 1], name.c_str(), AT_REMOVEDIR);
  }
  close(fds[0]);
}

}  // namespace
