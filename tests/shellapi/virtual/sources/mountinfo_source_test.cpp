/*
 * Hand-written mount tables go through ReadNetworkShares, and the shares that come back are
 * compared by name and path. Each table is a file under the fixture's root; NESTORA_MOUNTINFO
 * points MountInfoPath at it in the first test. Folders inside the gvfs directory count only while
 * the table also has a gvfsd-fuse mount there, so a test has to prepare both sides.
 */
#include "virtual/sources/mountinfo_source.h"

#include <gtest/gtest.h>

#include "fixtures/xdg_home_fixture.h"

namespace {

class NetworkSourceTest : public XdgHomeFixture {};

TEST_F(NetworkSourceTest, ListsNetworkMountsAndGvfsShares) {
  const std::string gvfs = RuntimeDir() + "/gvfs";
  MakeDirAt(gvfs + "/smb-share:server=nas,share=media");
  MakeDirAt(gvfs + "/sftp:host=example.org");
  // For each mount point the last line decides: /mnt/win gives one "win", /mnt/over gives nothing.
  // Of the fuse types, sshfs counts as a network mount and fuse.other does not.
  const std::string table =
      "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "40 22 0:35 / /mnt/nas rw - nfs nas:/export rw\n"
      "41 22 0:36 / /mnt/win rw - cifs //srv/c rw\n"
      "42 22 0:37 / /mnt/win rw - smb3 //srv/d rw\n"  // mounted over the cifs one
      "43 22 0:38 / /mnt/over rw - nfs4 nas:/x rw\n"
      "44 22 0:39 / /mnt/over rw - tmpfs tmpfs rw\n"  // hides the nfs4 one
      "45 22 0:40 / /home/me/remote rw - fuse.sshfs me@h:/ rw\n"
      "46 22 0:41 / /mnt/other rw - fuse.other x rw\n"
      "47 22 0:42 / " +
      gvfs + " rw - fuse.gvfsd-fuse gvfsd-fuse rw\n";
  WriteFile(Root() + "/mountinfo", table);
  SetEnv("NESTORA_MOUNTINFO", Root() + "/mountinfo");
  ASSERT_EQ(shellns::GvfsDir(), gvfs);

  auto shares = shellns::ReadNetworkShares(shellns::MountInfoPath(), shellns::GvfsDir());
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& s : shares) got.emplace_back(s.name, s.path);
  // The order of the shares is not under test; pairs sort by name, then path, as expected is
  // written.
  std::sort(got.begin(), got.end());
  std::vector<std::pair<std::string, std::string>> expected = {
      {"nas", "/mnt/nas"},
      {"remote", "/home/me/remote"},
      {"sftp:host=example.org", gvfs + "/sftp:host=example.org"},
      {"smb-share:server=nas,share=media", gvfs + "/smb-share:server=nas,share=media"},
      {"win", "/mnt/win"},
  };
  EXPECT_EQ(got, expected);
}

TEST_F(NetworkSourceTest, GvfsFolderWithoutItsMountIsNotListed) {
  MakeDirAt(RuntimeDir() + "/gvfs/smb-share:server=nas,share=media");
  WriteFile(Root() + "/mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
  EXPECT_TRUE(shellns::ReadNetworkShares(Root() + "/mountinfo", shellns::GvfsDir()).empty());
}

TEST_F(NetworkSourceTest, MissingTableIsEmpty) {
  EXPECT_TRUE(shellns::ReadNetworkShares(Root() + "/none", shellns::GvfsDir()).empty());
  unsetenv("NESTORA_MOUNTINFO");
  EXPECT_EQ(shellns::MountInfoPath(), "/proc/self/mountinfo");
}

}  // namespace
