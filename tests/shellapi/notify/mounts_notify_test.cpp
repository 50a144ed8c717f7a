// Computer, the drives and Network are told of a changed mount table.
#include <gtest/gtest.h>
#include <sched.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/drive_map.h"
#include "notify/notify_fixture.h"

namespace {

// Adds nothing to NotifyFixture; the constructor there has already written a table with the single
// mount point "/", which is the state the first change in a test is measured against.
class MountsNotify : public NotifyFixture {};

// Registers three windows, rewrites the mount table four times and expects one message per window
// per rewrite, with exactly the kinds of the case. The kinds come from comparing the new table
// with the one before it, not from the new table alone.
TEST_F(MountsNotify, ComputerADriveAndNetworkAreToldWhatTheTableGainedOrLost) {
  const shellns::OwnedList computer = Locate(CSIDL_DRIVES);
  const shellns::OwnedList network = Locate(CSIDL_NETWORK);
  const ULONG ids[] = {Register(computer.get(), 1), RegisterPath("C:\\", 2),
                       Register(network.get(), 3)};
  for (ULONG id : ids) ASSERT_NE(id, 0u);
  // A file-system folder is not told of mounts.
  ASSERT_NE(RegisterPath("C:\\home", 4), 0u);

  // The cases run in order and each starts from the table the last one left, so they can't be
  // reordered. From "/" alone, adding usb gives DRIVEADD; the same points with other options give
  // UPDATEDIR; usb giving way to backup gives both bits in one message; dropping backup gives
  // DRIVEREMOVED.
  struct Case {
    const char* what;
    std::vector<std::string> points;
    const char* options;
    bool in_place;
    LONG kinds;
  } cases[] = {
      {"a volume mounted", {"/", "/media/me/usb"}, "rw", false, SHCNE_DRIVEADD},
      {"mounted read-only instead", {"/", "/media/me/usb"}, "ro", false, SHCNE_UPDATEDIR},
      {"one volume for another",
       {"/", "/mnt/backup"},
       "ro",
       false,
       SHCNE_DRIVEADD | SHCNE_DRIVEREMOVED},
      {"a volume unmounted, written in place", {"/"}, "ro", true, SHCNE_DRIVEREMOVED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // WriteMountInfo() renames a new file over the table, while this branch truncates and rewrites
    // the existing file. The watcher has to notice both ways.
    if (c.in_place) {
      std::string text;
      for (const std::string& point : c.points) {
        text += "20 1 8:1 / " + point + " " + c.options + " - ext4 /dev/sda1 rw\n";
      }
      std::ofstream(MountInfo(), std::ios::binary | std::ios::trunc) << text;
    } else {
      WriteMountInfo(c.points, c.options);
    }
    // Exactly three also proves that the fourth registration, C:\home, stayed silent and that no
    // window was told twice.
    std::vector<Posted> posted = services_.Wait(3);
    ASSERT_EQ(posted.size(), 3u);
    // The order in which registrations are served is not part of the test. Sorting by id lines the
    // messages up with ids[], which relies on later registrations getting higher ids.
    std::sort(posted.begin(), posted.end(),
              [](const Posted& a, const Posted& b) { return a.id < b.id; });
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(posted[i].id, ids[i]);
      // Registrations were made for windows 1, 2 and 3, so index i belongs to window i + 1.
      EXPECT_EQ(posted[i].hwnd, Window(i + 1));
      EXPECT_EQ(posted[i].kinds, c.kinds);
    }
  }
  // The same table written again changes nothing.
  std::ofstream(MountInfo(), std::ios::binary | std::ios::app) << "";
  EXPECT_TRUE(services_.Quiet().empty());
}

TEST_F(MountsNotify, ComputerListsTheDriveTheMessageToldOf) {
  // With the variable pinned, the drives would not follow the mount table. Unsetting it takes
  // effect only once the map is reloaded.
  SetEnv("NESTORA_DRIVES", std::nullopt);
  shellns::ReloadDriveMap();
  const shellns::OwnedList computer = Locate(CSIDL_DRIVES);
  ComPtr<IShellFolder> folder;
  ASSERT_EQ(Desktop()->BindToObject(computer.get(), nullptr, IID_IShellFolder, folder.PutVoid()),
            S_OK);
  const std::vector<std::string> before = ListNames(folder.Get(), SHCONTF_FOLDERS);
  // The drive must be absent first, or finding it at the end would not show that the table change
  // brought it.
  ASSERT_EQ(std::count(before.begin(), before.end(), "usb (D:)"), 0);
  ASSERT_NE(Register(computer.get()), 0u);

  WriteMountInfo({"/", "/media/me/usb"});
  const std::vector<Posted> posted = services_.Wait(1);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].kinds, SHCNE_DRIVEADD);
  // The folder the tree already holds lists it: a listing takes the drives
  // of the moment.
  const std::vector<std::string> after = ListNames(folder.Get(), SHCONTF_FOLDERS);
  EXPECT_EQ(std::count(after.begin(), after.end(), "usb (D:)"), 1);
}

// Whether this process may make a mount namespace of its own, where
// mounting touches nothing outside it.
bool CanMountPrivately() {
  // The attempt runs in a child because unshare() changes the calling process for good. The child
  // leaves through _exit(), so it runs none of the exit handlers inherited from the test program.
  const pid_t child = fork();
  if (child == 0) {
    _exit(unshare(CLONE_NEWNS) == 0 &&
                  mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
              ? 0
              : 1);
  }
  int status = 0;
  // A failed fork gives -1, and waitpid(-1) would wait for whatever child there is, so child > 0
  // is tested first.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// The kernel's own table, which tells its changes by poll() and not by
// inotify. In a child with a mount namespace of its own.
TEST_F(MountsNotify, TheKernelsTableTellsAMountAndAnUnmount) {
  // Making a mount namespace usually needs privileges, so lacking them skips the test instead of
  // failing it.
  if (!CanMountPrivately()) GTEST_SKIP() << "no mount namespace of our own here";
  SetEnv("NESTORA_MOUNTINFO", std::nullopt);
  MakeDir("volume");
  const std::string point = Host("volume");
  const shellns::OwnedList computer = Locate(CSIDL_DRIVES);
  // Runs inside the child of EXPECT_EXIT, where a failed expectation would not be counted by the
  // parent. It therefore returns a bool for the caller to turn into an exit code, and prints what
  // came to stderr.
  const auto told = [&](const char* what, LONG kinds) {
    const std::vector<Posted> posted = services_.Wait(1);
    if (posted.size() == 1 && posted[0].kinds == kinds) return true;
    std::fprintf(stderr, "%s: %zu messages, kinds 0x%lx\n", what, posted.size(),
                 posted.empty() ? 0L : static_cast<long>(posted[0].kinds));
    return false;
  };
  // The registration is made inside the child, after unshare(), since threads do not survive a
  // fork and the watcher must see the private namespace. Each step that can fail has its own exit
  // code from 1 to 7, so the code reported names the step; 7 means that deregistering failed or a
  // watch was left.
  EXPECT_EXIT(
      {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
          _exit(1);
        }
        const ULONG id = Register(computer.get());
        if (id == 0) _exit(2);
        if (mount("none", point.c_str(), "tmpfs", 0, nullptr) != 0) _exit(3);
        if (!told("mounted", SHCNE_DRIVEADD)) _exit(4);
        if (umount(point.c_str()) != 0) _exit(5);
        if (!told("unmounted", SHCNE_DRIVEREMOVED)) _exit(6);
        _exit(SHChangeNotifyDeregister(id) && ChangeNotifyWatchesAlive() == 0 ? 0 : 7);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
