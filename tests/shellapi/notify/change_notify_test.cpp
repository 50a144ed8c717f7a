// Change notification over real inotify watches on temporary folders.
#include "shellapi/change_notify.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "com/utf_conversions.h"
#include "items/item_lists.h"
#include "notify/change_notifier.h"
#include "notify/recording_services.h"
#include "shellapi/host_paths.h"
#include "shellapi/shell.h"
#include "temp_dir.h"
#include "winapi/com_ptr.h"
#include "winapi/window_services.h"

namespace {

// Passed with each registration, and compared with the message that is posted.
constexpr UINT kMsg = 0x8001;

// Swaps in services that record posted messages instead of delivering them to windows. Each test
// must end with no watches, no registrations and the same number of shell memory blocks as at its
// start.
class ChangeNotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counted before the desktop folder is fetched, so that everything allocated later is part of
    // the comparison in TearDown.
    blocks_ = ShellMallocLiveBlocks();
    SetWindowServices(&services_);
    SHGetDesktopFolder(desktop_.Put());
  }
  // Registrations a test left behind, for instance after a failed ASSERT, end here. They and the
  // desktop must go before the counts are compared.
  void TearDown() override {
    for (ULONG id : ids_) SHChangeNotifyDeregister(id);
    desktop_ = nullptr;
    SetWindowServices(nullptr);
    shellns::SetWatchAdderForTesting(nullptr);
    EXPECT_EQ(shellns::ChangeWatchesAlive(), 0u);
    EXPECT_EQ(shellns::ChangeRegistrationsAlive(), 0u);
    EXPECT_EQ(ShellMallocLiveBlocks(), blocks_);
  }

  // Registers window n for the folder at the host path; 0 when refused.
  ULONG Watch(const std::string& hostPath, int n = 1, BOOL recursive = FALSE) {
    // The shell parses Windows paths, so the host path is translated first.
    std::u16string wide = shellns::WideFromUtf8(HostPathToWindows(hostPath));
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(
            desktop_->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &pidl, nullptr))) {
      ADD_FAILURE() << "cannot parse " << hostPath;
      return 0;
    }
    // Frees the list when Watch returns, so the registration cannot count on the caller's list
    // staying alive.
    shellns::OwnedList owned(pidl);
    const SHChangeNotifyEntry entry{pidl, recursive};
    const ULONG id = SHChangeNotifyRegister(Window(n), SHCNRF_InterruptLevel | SHCNRF_ShellLevel,
                                            SHCNE_ALLEVENTS, kMsg, 1, &entry);
    if (id) ids_.push_back(id);
    return id;
  }
  void Unwatch(ULONG id) {
    EXPECT_TRUE(SHChangeNotifyDeregister(id));
    // Taken off the list because a second deregistration of the same id fails.
    std::erase(ids_, id);
  }

  TempDir dir_{"notify"};
  RecordingServices services_;
  ComPtr<IShellFolder> desktop_;
  std::vector<ULONG> ids_;
  std::size_t blocks_ = 0;
};

// The cases form a chain and must keep their order: new.txt and made are created and then removed,
// and old.txt becomes renamed.txt, whose rights change last.
TEST_F(ChangeNotifyTest, EachKindOfChangeIsToldToTheFolderWatched) {
  dir_.MakeFile("old.txt");
  dir_.MakeDir("sub");
  struct Case {
    const char* what;
    std::function<void()> change;
    LONG kinds;
  } cases[] = {
      {"file made", [&] { dir_.MakeFile("new.txt"); }, SHCNE_CREATE},
      {"folder made", [&] { dir_.MakeDir("made"); }, SHCNE_MKDIR},
      {"file removed", [&] { unlink(dir_.Path("new.txt").c_str()); }, SHCNE_DELETE},
      {"folder removed", [&] { rmdir(dir_.Path("made").c_str()); }, SHCNE_RMDIR},
      {"file renamed",
       [&] { std::rename(dir_.Path("old.txt").c_str(), dir_.Path("renamed.txt").c_str()); },
       SHCNE_RENAMEITEM},
      {"folder renamed", [&] { std::rename(dir_.Path("sub").c_str(), dir_.Path("sub2").c_str()); },
       SHCNE_RENAMEFOLDER},
      {"rights changed", [&] { chmod(dir_.Path("renamed.txt").c_str(), 0600); }, SHCNE_ATTRIBUTES},
  };
  // Registered after old.txt and sub exist, so that their creation is not among the changes
  // reported.
  const ULONG id = Watch(dir_.path());
  ASSERT_NE(id, 0u);
  for (const Case& c : cases) {
    c.change();
    const std::vector<Posted> posted = services_.Wait(1);
    ASSERT_EQ(posted.size(), 1u) << c.what;
    EXPECT_EQ(posted[0].hwnd, Window(1)) << c.what;
    EXPECT_EQ(posted[0].msg, kMsg) << c.what;
    EXPECT_EQ(posted[0].id, id) << c.what;
    // Tests only that the wanted bit is present; the message may carry other kinds as well.
    EXPECT_EQ(posted[0].kinds & c.kinds, c.kinds) << c.what;
  }
}

TEST_F(ChangeNotifyTest, TheTrashIsToldWhatComesIntoAndLeavesItsFiles) {
  const std::string dataHome = dir_.path() + "/data";
  const std::string files = dataHome + "/Trash/files";
  ASSERT_EQ(std::system(("mkdir -p '" + files + "' '" + dataHome + "/Trash/info'").c_str()), 0);
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string before = saved ? saved : "";
  // Must come before the Trash is looked up, so that its location resolves inside the temporary
  // folder.
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);

  LPITEMIDLIST trash = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &trash), S_OK);
  shellns::OwnedList owned(trash);
  const SHChangeNotifyEntry entry{trash, FALSE};
  const ULONG id =
      SHChangeNotifyRegister(Window(1), SHCNRF_ShellLevel, SHCNE_ALLEVENTS, kMsg, 1, &entry);
  if (id) ids_.push_back(id);
  ASSERT_NE(id, 0u);

  // Made outside the Trash, so the rename in and the rename back out each have to produce a
  // message of their own.
  dir_.MakeFile("letter.txt");
  const std::string file = dir_.path() + "/letter.txt";
  ASSERT_EQ(std::rename(file.c_str(), (files + "/letter.txt").c_str()), 0);
  std::vector<Posted> posted = services_.Wait(1);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, id);
  ASSERT_EQ(std::rename((files + "/letter.txt").c_str(), file.c_str()), 0);
  posted = services_.Wait(1);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, id);

  // A variable that was not set is removed again, since unset and empty are different states.
  if (saved) {
    setenv("XDG_DATA_HOME", before.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

// A thousand files made in a row must be gathered into a few messages, not reported one by one.
TEST_F(ChangeNotifyTest, ABurstOfAThousandChangesIsOneMessage) {
  const ULONG id = Watch(dir_.path());
  ASSERT_NE(id, 0u);
  for (int i = 0; i < 1000; ++i) dir_.MakeFile("f" + std::to_string(i));
  std::vector<Posted> posted = services_.Wait(1);
  // The longest a burst waits may cut a slow one in two.
  ASSERT_GE(posted.size(), 1u);
  EXPECT_LE(posted.size(), 3u);
  EXPECT_TRUE(posted[0].kinds & SHCNE_CREATE);
}

TEST_F(ChangeNotifyTest, AMoveAcrossWatchedFoldersTellsBoth) {
  dir_.MakeDir("a");
  dir_.MakeDir("b");
  dir_.MakeFile("a/file");
  const ULONG a = Watch(dir_.Path("a"), 1);
  const ULONG b = Watch(dir_.Path("b"), 2);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  std::rename(dir_.Path("a/file").c_str(), dir_.Path("b/file").c_str());
  std::vector<Posted> posted = services_.Wait(2);
  ASSERT_EQ(posted.size(), 2u);
  // A set, because the two messages may come in either order.
  std::set<WPARAM> told{posted[0].id, posted[1].id};
  EXPECT_EQ(told, (std::set<WPARAM>{a, b}));
}

// The watch belongs to the folder and not to the registration: two registrations give a count of
// 1, which stays 1 after the first goes and drops to 0 with the second.
TEST_F(ChangeNotifyTest, TwoWindowsOnOneFolderShareAWatchUntilBothGo) {
  const ULONG first = Watch(dir_.path(), 1);
  const ULONG second = Watch(dir_.path(), 2);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(shellns::ChangeWatchesAlive(), 1u);
  Unwatch(first);
  EXPECT_EQ(shellns::ChangeWatchesAlive(), 1u);
  dir_.MakeFile("x");
  std::vector<Posted> posted = services_.Wait(1);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].hwnd, Window(2));
  Unwatch(second);
  EXPECT_EQ(shellns::ChangeWatchesAlive(), 0u);
  // The id is already gone, so a second deregistration reports FALSE.
  EXPECT_FALSE(SHChangeNotifyDeregister(second));
}

TEST_F(ChangeNotifyTest, AWatchedFolderThatGoesEndsItsRegistration) {
  dir_.MakeDir("gone");
  dir_.MakeDir("moved");
  const ULONG gone = Watch(dir_.Path("gone"), 1);
  const ULONG moved = Watch(dir_.Path("moved"), 2);
  ASSERT_NE(gone, 0u);
  ASSERT_NE(moved, 0u);
  rmdir(dir_.Path("gone").c_str());
  std::rename(dir_.Path("moved").c_str(), dir_.Path("elsewhere").c_str());
  std::vector<Posted> posted = services_.Wait(2);
  ASSERT_EQ(posted.size(), 2u);
  for (const Posted& p : posted) {
    // The messages may arrive in either order, so the id decides which kind to expect: removal for
    // gone, renaming for moved.
    EXPECT_TRUE(p.kinds & (p.id == gone ? SHCNE_RMDIR : SHCNE_RENAMEFOLDER));
  }
  // The watches end with the folders, but the ids stay valid: the Unwatch calls at the end still
  // expect success.
  EXPECT_EQ(shellns::ChangeWatchesAlive(), 0u);
  // The moved folder is silent at its new place.
  dir_.MakeFile("elsewhere/late");
  EXPECT_TRUE(services_.Wait(1).empty());
  Unwatch(gone);
  Unwatch(moved);
}

// Three refusals: a plain file is no folder to follow, without window services there is nowhere to
// post, and the last id was never handed out.
TEST_F(ChangeNotifyTest, RefusesWhatItCannotFollow) {
  dir_.MakeFile("plain");
  EXPECT_EQ(Watch(dir_.Path("plain")), 0u);
  SetWindowServices(nullptr);
  EXPECT_EQ(Watch(dir_.path()), 0u);
  EXPECT_FALSE(SHChangeNotifyDeregister(12345));
}

// Replaces the call that adds a watch and fails the way inotify_add_watch does when the user's
// watch limit is reached: -1 with errno ENOSPC.
int RefusedForLimit(int, const char*, std::uint32_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(ChangeNotifyTest, TheWatchLimitIsSaidOnceAndTheRestGoesOn) {
  dir_.MakeDir("a");
  dir_.MakeDir("b");
  // Registered while the real adder is still in place, so this watch exists before the limit is
  // simulated.
  const ULONG before = Watch(dir_.Path("a"));
  ASSERT_NE(before, 0u);
  // Clears the memory of an earlier report, so that an earlier test cannot silence the message
  // expected here.
  shellns::ResetWatchLimitReportForTesting();
  shellns::SetWatchAdderForTesting(RefusedForLimit);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Watch(dir_.Path("b")), 0u);
  EXPECT_EQ(Watch(dir_.path()), 0u);
  const std::string said = testing::internal::GetCapturedStderr();
  shellns::SetWatchAdderForTesting(nullptr);
  EXPECT_TRUE(shellns::WatchLimitReported());
  // The first and last "limit" at the same position mean at most one; the next check rules out
  // none, where both searches would give npos.
  EXPECT_EQ(said.find("limit"), said.rfind("limit")) << said;
  EXPECT_NE(said.find("limit"), std::string::npos);
  // The folder watched before still is.
  dir_.MakeFile("a/x");
  EXPECT_EQ(services_.Wait(1).size(), 1u);
}

}  // namespace
